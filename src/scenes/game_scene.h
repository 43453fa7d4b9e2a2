#pragma once
// The round scene "a_game": one play of the stage named by G::stageFileName.
namespace eng {
class Scene;
}

namespace GameScene {

// Steering gain: a drag across half the screen moves the robot across the 6-unit road
// (0.5 screen x 720 / 60 frames per second = 6 units).
constexpr float SteerGain = 720.0f;

// How the robot is steered: the finger's drag, or held buttons (arrow keys, the pad's sides).
enum class RoundControl { Touch, Buttons };
// The steering of every round this process builds (--control).
inline RoundControl control = RoundControl::Touch;

}  // namespace GameScene

// The round with the process's steering (registered as "a_game"), or with the one given.
void BuildGameScene(eng::Scene& scene);
void BuildGameSceneWithControl(eng::Scene& scene, GameScene::RoundControl control);
