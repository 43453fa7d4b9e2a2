#pragma once
// The round's scenery templates: the 100-unit road segment with its side walls, the start
// and finish gates (the finish gate whooshes as the robot crosses it), cloud variants, and the
// robot's debris. Registered once by name.
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "src/gameplay/cfg_road.h"

namespace RoundTemplates {

constexpr const char* RoadSegment = "RoadSegment";
constexpr const char* StartGate = "StartGate";
constexpr const char* FinishGate = "FinishGate";
constexpr const char* RobotDebris = "RobotDebris";
constexpr const char* Confetti = "fx_confetti_shower_rainbow";
// The object that plays the finish gate's sound once the robot crosses the line.
constexpr const char* FinishGateSoundName = "FinishGateSound";
const std::vector<std::string>& Clouds();

// Half the width of the drivable road; the stage's borders are +-3.
constexpr float RoadHalfWidth = 3.6f;
constexpr float SegmentLength = 100.0f;

constexpr eng::Color RoadColor{0.29f, 0.32f, 0.42f, 1};
constexpr eng::Color RoadSideColor{0.20f, 0.22f, 0.30f, 1};
constexpr eng::Color StripeColor{0.92f, 0.93f, 0.97f, 1};
constexpr eng::Color WallColor{0.95f, 0.95f, 0.98f, 1};
constexpr eng::Color CloudColor{1.0f, 1.0f, 1.0f, 1};

// The four group colours: coral, sunflower, mint, sky blue.
CfgRoad MakeRoadConfig();

void Register();

}  // namespace RoundTemplates
