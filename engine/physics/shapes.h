#pragma once
// Collider shapes in world space and the exact overlap tests between them.
#include <glm/glm.hpp>

namespace eng {

struct WorldShape {
  enum class Kind { Sphere, Capsule, Box };
  Kind kind = Kind::Sphere;
  // Sphere: centre in a. Capsule: the core segment a..b. Box: centre in a.
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0;
  // Box only: unit axes and half extents along them.
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 half{0.0f};
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
};

Bounds BoundsOf(const WorldShape& s);
// True when the shapes touch or overlap.
bool Overlaps(const WorldShape& s, const WorldShape& t);

}  // namespace eng
