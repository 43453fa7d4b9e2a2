#pragma once
// The boss's bolt: flies from the muzzle to its target in a fixed time and is gone.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class FireBolt : public eng::Component {
public:
  static constexpr float FlightTime = 0.2f;
  void Init(const glm::vec3& start, const glm::vec3& end);
};
