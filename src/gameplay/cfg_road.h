#pragma once
// The road configuration of a round: the palette of coin groups and balls, and the road's
// height curve (flat in every shipped round).
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/render/color.h"

class CfgRoad {
public:
  // Colour number i is entry i.
  std::vector<eng::Color32> ColorStack;
  // Wall texture names by colour number; the round's walls are plain coloured.
  std::vector<std::string> ColorWallList;
  float UCoordScale = 1;
  float AmpScaleX = 0;
  float AmpScaleY = 0;
  float NormalDistance = 500;
  // The road's height by z; without keys the road is flat.
  eng::AnimationCurve Height;

  // The configuration's raw road height at currZ.
  float GetUpOffset(float currZ) const;
};
