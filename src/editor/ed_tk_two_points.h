#pragma once
// The two posts a laser or a walking ball is placed by. Until both stand at z 1 or more
// there is nothing to create; then the post nearer the start of the road comes first (B
// when they are level) and the other is given relative to it.
#include <array>
#include <glm/vec3.hpp>
#include <optional>

struct EdTkTwoPoints {
  // Where a post waits before it is placed: behind the start, out of sight.
  static constexpr glm::vec3 Unplaced{0.0f, 0.0f, -10.0f};

  glm::vec3 pointA = Unplaced;
  glm::vec3 pointB = Unplaced;

  // [x, z, dx, dz] of the item's data, or none while a post is missing.
  std::optional<std::array<float, 4>> Span() const {
    if (pointA.z < 1 || pointB.z < 1) return std::nullopt;
    const glm::vec3& first = pointA.z < pointB.z ? pointA : pointB;
    const glm::vec3& second = pointA.z < pointB.z ? pointB : pointA;
    return std::array<float, 4>{first.x, first.z, second.x - first.x, second.z - first.z};
  }
};
