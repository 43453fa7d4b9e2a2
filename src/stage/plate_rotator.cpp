/*
 * Advances an angle from polarR each frame and derives both local position and rotation from it.
 */
#include "src/stage/plate_rotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/transform.h"
#include "engine/time/time.h"

void PlateRotator::Start() {
  currRot = polarR;
  Apply();
}

void PlateRotator::Update() {
  currRot += rotSpeed * eng::Time::deltaTime();
  Apply();
}

void PlateRotator::Apply() {
  // With polarH 2, angle 0 gives (0, 0, 2) and angle 90 gives (2, 0, 0).
  glm::quat turn = glm::angleAxis(glm::radians(currRot), glm::vec3(0, 1, 0));
  glm::vec3 dir = turn * glm::vec3(0, 0, 1);
  transform().localPosition = dir * polarH;
  transform().localRotation = turn;
}
