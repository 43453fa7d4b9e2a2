#pragma once
// Seedable random numbers for the whole process.
#include <cstdint>
#include <glm/vec3.hpp>

namespace eng::Random {

void Seed(uint32_t seed);
float value();                      // 0..1 inclusive
float Range(float min, float max);  // min..max inclusive
int Range(int min, int max);        // min..max-1; min when max <= min
glm::vec3 insideUnitSphere();
glm::vec3 onUnitSphere();

}  // namespace eng::Random
