#pragma once
// Idle sway of a body part: a turn to a random yaw within +-gradAmp, then a pause of 1 to 3 s.
#include <glm/gtc/quaternion.hpp>

#include "engine/object/component.h"

class AnmTorsoRotate : public eng::Component {
public:
  float rotateSpeed = 30;  // degrees per second
  float gradAmp = 15;      // degrees

  void Start() override;
  void Update() override;

private:
  glm::quat startRot_{1, 0, 0, 0};
  glm::quat endRot_{1, 0, 0, 0};
  float elapsed_ = 0;
  float interval_ = 0;
  float prevYaw_ = 0;
  double pauseEnd_ = 0;
};
