#include "src/scenes/robot_dance.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/object/scene_object.h"
#include "engine/time/time.h"

void RobotDance::Awake() {
  parts_ = RobotParts::Find(sceneObject());
  if (parts_.body) bodyBaseY_ = parts_.body->transform().localPosition.y;
  Pose();
}

void RobotDance::Update() {
  phase_ += eng::Time::deltaTime() * beatsPerMinute / 60.0f;
  Pose();
}

void RobotDance::Pose() {
  if (!parts_.complete()) return;
  constexpr float Tau = glm::two_pi<float>();
  float beat = phase_ * Tau;
  // Sway the whole robot on its wheel over two beats.
  parts_.root->transform().SetLocalEulerAngles({0, swayDegrees * std::sin(beat * 0.5f), 0});
  // Bob down on every beat, with a little lean.
  float bounce = std::abs(std::sin(beat * 0.5f));
  parts_.body->transform().localPosition.y = bodyBaseY_ + bobHeight * bounce;
  parts_.body->transform().SetLocalEulerAngles({0, 0, 6.0f * std::sin(beat * 0.5f)});
  // Arms wave in turn: one up while the other is down, a half beat apart.
  float left = 0.5f + 0.5f * std::sin(beat * 0.5f);
  float right = 0.5f + 0.5f * std::sin(beat * 0.5f + glm::pi<float>());
  parts_.armLeft->transform().SetLocalEulerAngles({0, 0, -(20.0f + armLiftDegrees * left)});
  parts_.armRight->transform().SetLocalEulerAngles({0, 0, 20.0f + armLiftDegrees * right});
  parts_.head->transform().SetLocalEulerAngles(
      {8.0f * std::sin(beat), 0, -10.0f * std::sin(beat * 0.5f)});
  // The wheel rocks back and forth under the sway.
  parts_.wheel->transform().SetLocalEulerAngles({40.0f * std::sin(beat * 0.5f), 0, 0});
}
