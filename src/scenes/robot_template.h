#pragma once
// The player's robot as low-poly parts: one wheel, a body, a head with a visor and eyes, two
// arms. The celebration scene dances it and the round rides it; robot_poses.h animates both.
// Parts are found by name under the root (RobotParts::Find).
#include "engine/render/color.h"

namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

namespace RobotTemplate {

constexpr const char* Name = "Robot";
// Child names under the root.
constexpr const char* Wheel = "Wheel";
constexpr const char* Body = "Body";
constexpr const char* Head = "Body/Head";
constexpr const char* ArmLeft = "Body/ArmL";
constexpr const char* ArmRight = "Body/ArmR";

// Sizes in world units; the root stands on the ground at the wheel's contact point.
constexpr float WheelRadius = 0.38f;
constexpr float WheelWidth = 0.22f;
constexpr float BodyHeight = 0.8f;
constexpr float HeadSize = 0.5f;
constexpr float Height = 2 * WheelRadius + BodyHeight + HeadSize + 0.1f;

constexpr eng::Color BodyColor{0.98f, 0.55f, 0.12f, 1};  // orange shell
constexpr eng::Color HeadColor{0.95f, 0.95f, 0.97f, 1};  // white helmet
constexpr eng::Color VisorColor{0.10f, 0.12f, 0.20f, 1};
constexpr eng::Color EyeColor{0.35f, 0.95f, 1.00f, 1};  // glowing cyan
constexpr eng::Color WheelColor{0.15f, 0.15f, 0.17f, 1};
constexpr eng::Color HubColor{0.80f, 0.80f, 0.85f, 1};

// Builds the robot (and registers it as the "Robot" template on first use).
eng::SceneObject& Build(eng::Scene& scene, eng::SceneObject* parent = nullptr);
void Register();

}  // namespace RobotTemplate

struct RobotParts {
  eng::SceneObject* root = nullptr;
  eng::SceneObject* wheel = nullptr;
  eng::SceneObject* body = nullptr;
  eng::SceneObject* head = nullptr;
  eng::SceneObject* armLeft = nullptr;
  eng::SceneObject* armRight = nullptr;
  bool complete() const { return root && wheel && body && head && armLeft && armRight; }
  static RobotParts Find(eng::SceneObject& root);
};
