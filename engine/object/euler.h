#pragma once
// The one Euler-angle convention of the engine and the game, in degrees. (x, y, z) turns
// about z first, then about x, then about y, each about the parent's axes: the rotation
// Ry * Rx * Rz, yaw outermost. So a roll or a pitch tilts an object in place and the yaw
// then heads it wherever it looks; the levels, scenes and poses are written in this order.
// A positive x turns the forward axis (+z) downwards, a positive y turns it to +x.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

glm::quat EulerDegrees(const glm::vec3& degrees);

// The angles that EulerDegrees turns back into q: x in [-90, 90], y and z in [-180, 180].
// At x = +-90 yaw and roll turn about the same axis and only their sum counts: z is then 0.
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace eng
