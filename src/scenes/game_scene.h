#pragma once
// The round scene "a_game": one play of the stage named by G::stageFileName.
namespace eng {
class Scene;
}

namespace GameScene {

// Steering gain: a drag across half the screen moves the robot across the 6-unit road
// (0.5 screen x 720 / 60 frames per second = 6 units).
constexpr float SteerGain = 720.0f;

}  // namespace GameScene

void BuildGameScene(eng::Scene& scene);
