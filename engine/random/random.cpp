/*
 * Draws every number from one shared generator, so the same seed and the same order of calls
 * repeat the same results, and an extra draw shifts all later ones.
 */
#include "engine/random/random.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <random>

namespace eng::Random {
namespace {
std::mt19937& Gen() {
  static std::mt19937 g(0x6d6f6e6fu);
  return g;
}
}  // namespace

void Seed(uint32_t seed) { Gen().seed(seed); }

float value() {
  // The distribution leaves out its upper bound; the next float above 1 makes 1 itself reachable.
  return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(Gen());
}

float Range(float min, float max) { return min + (max - min) * value(); }

int Range(int min, int max) {
  if (max <= min) return min;
  // This distribution includes both ends, hence max - 1.
  return std::uniform_int_distribution<int>(min, max - 1)(Gen());
}

glm::vec3 onUnitSphere() {
  // Three independent normal values favour no direction, unlike a normalised point from a cube.
  std::normal_distribution<float> n(0.0f, 1.0f);
  for (;;) {
    glm::vec3 v(n(Gen()), n(Gen()), n(Gen()));
    float len = glm::length(v);
    // A vector of almost no length has no usable direction, so it is drawn again.
    if (len > 1e-6f) return v / len;
  }
}

// Volume grows with the cube of the radius, so the cube root spreads points evenly: 0.125 gives
// radius 0.5.
glm::vec3 insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace eng::Random
