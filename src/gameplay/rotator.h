#pragma once
// Scenery spinners: about the vertical axis once the round runs (rotator), or about the
// object's own axes (rotator_axes).
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class rotator : public eng::Component {
public:
  float angular = 90;  // degrees per second
  void Start() override;
  void Update() override;
  float angle() const { return angle_; }

private:
  float angle_ = 0;
};

class rotator_axes : public eng::Component {
public:
  glm::vec3 angular{0, 90, 0};  // degrees per second about x, y, z
  bool ignorePauseGame = false;
  void Update() override;
};
