#pragma once
// The robot's animation states as procedural poses of its parts: "Run" and the two
// stumbles of a crash, and, for the fight, "idle_throw", "throw_left", "throw_right",
// "stumble_backwards" and "dancing_swing"; "idle" for the menu. A pose is a function of
// the time in its state; the animator cross-fades between them.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace eng {
class Animator;
class SceneObject;
}  // namespace eng

namespace RobotPoses {

// Offsets and Euler angles (degrees) of the parts, on top of the template's rest pose.
struct Pose {
  glm::vec3 rootOffset{0.0f};
  glm::vec3 root{0.0f};
  glm::vec3 body{0.0f};
  glm::vec3 head{0.0f};
  glm::vec3 armLeft{0.0f};
  glm::vec3 armRight{0.0f};
  float wheel = 0;  // degrees about the axle
};

struct StateInfo {
  const char* name;
  float duration;
  bool loop;
};
const std::vector<StateInfo>& States();
// The pose of a state at t seconds into it; the rest pose for an unknown name.
Pose Sample(const std::string& state, float t);

// Adds an animator with every state to the robot's root; it starts in "Run".
eng::Animator& AddAnimator(eng::SceneObject& robotRoot);

}  // namespace RobotPoses
