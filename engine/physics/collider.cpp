/*
 * Turns each collider's local dimensions into a world-space shape, using the columns of its
 * transform's world matrix. Column lengths give the scale along each axis, and negative sizes
 * count as positive.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/transform.h"

namespace eng {
namespace {

// The world matrix's columns: the object's axes, scaled.
struct Frame {
  glm::vec3 origin;
  glm::vec3 col[3];
};

Frame WorldFrame(const Transform& t) {
  glm::mat4 m = t.WorldMatrix();
  return {glm::vec3(m[3]), {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])}};
}

glm::vec3 Apply(const Frame& f, const glm::vec3& p) {
  return f.origin + f.col[0] * p.x + f.col[1] * p.y + f.col[2] * p.z;
}

}  // namespace

WorldShape SphereCollider::GetWorldShape() const {
  Frame f = WorldFrame(transform());
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  s.a = Apply(f, center);
  float scale = std::max({glm::length(f.col[0]), glm::length(f.col[1]), glm::length(f.col[2])});
  s.radius = std::fabs(radius) * scale;
  return s;
}

WorldShape BoxCollider::GetWorldShape() const {
  Frame f = WorldFrame(transform());
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.a = Apply(f, center);
  for (int i = 0; i < 3; ++i) {
    float len = glm::length(f.col[i]);
    // An axis scaled to nothing cannot be normalised; a unit axis replaces it, and the half extent
    // stays near zero.
    s.axis[i] = len > 1e-9f ? f.col[i] / len : glm::vec3(i == 0, i == 1, i == 2);
    s.half[i] = std::fabs(size[i]) * 0.5f * len;
  }
  return s;
}

WorldShape CapsuleCollider::GetWorldShape() const {
  Frame f = WorldFrame(transform());
  int axis = std::clamp(direction, 0, 2);
  float radialScale = 0;
  // Only the two axes across the capsule widen it; the larger wins, keeping the section round.
  for (int i = 0; i < 3; ++i)
    if (i != axis) radialScale = std::max(radialScale, glm::length(f.col[i]));
  float axisScale = glm::length(f.col[axis]);
  WorldShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.radius = std::fabs(radius) * radialScale;
  // The core segment in world units; a capsule shorter than its two caps is a sphere.
  float worldHalf = std::fabs(height) * 0.5f * axisScale;
  // At scale 1, height 2 and radius 0.5 give 1 - 0.5 = 0.5, so the segment ends lie 0.5 either
  // side of the centre. Height 0.8 gives -0.1, clamped to 0, and both ends coincide.
  float core = std::max(0.0f, worldHalf - s.radius);
  glm::vec3 c = Apply(f, center);
  glm::vec3 dir = axisScale > 1e-9f ? f.col[axis] / axisScale : glm::vec3(0, 1, 0);
  s.a = c - dir * core;
  s.b = c + dir * core;
  return s;
}

}  // namespace eng
