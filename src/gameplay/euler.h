#pragma once
// Orientation from Euler angles in degrees, yaw outermost: roll about z, then pitch about
// x, then yaw about y. A positive pitch turns the forward axis (+z) downwards.
#include <glm/gtc/quaternion.hpp>

inline glm::quat EulerDeg(const glm::vec3& deg) {
  glm::vec3 r = glm::radians(deg);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
