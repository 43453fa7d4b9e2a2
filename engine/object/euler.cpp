#include "engine/object/euler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

glm::quat EulerDegrees(const glm::vec3& degrees) {
  // The spinners turn by the same step every frame, one after another: the last answer is
  // kept. A turn about one axis is the common case: a zero angle's factor is left out.
  struct Last {
    glm::vec3 degrees{0.0f};
    glm::quat q{1, 0, 0, 0};
  };
  thread_local Last last;
  if (std::memcmp(&last.degrees, &degrees, sizeof degrees) == 0) return last.q;
  glm::vec3 r = glm::radians(degrees);
  glm::quat q(1, 0, 0, 0);
  if (r.y != 0) q = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  if (r.x != 0) q = q * glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  if (r.z != 0) q = q * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  last = {degrees, q};
  return q;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  // m[col][row] of Ry * Rx * Rz: row 1 is (cx sz, cx cz, -sx), column 2 is
  // (sy cx, -sx, cy cx).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: with z = 0, column 0 is (cy, 0, -sy).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace eng
