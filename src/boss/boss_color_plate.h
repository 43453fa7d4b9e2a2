#pragma once
// An armour piece of the boss's ring. Balls die on it (the ball destroys itself on any
// contact); the plate shows an impact, at most one per two seconds.
#include <cstdint>
#include <string>

#include "engine/event/multicast.h"
#include "engine/object/component.h"

namespace eng {
class Collider;
}

class BossColorPlate : public eng::Component {
public:
  static constexpr float ImpactPeriod = 2.0f;

  eng::Multicast<BossColorPlate&, eng::Collider&> OnHit;
  std::string fxImpactBrona;  // impact effect template
  int32_t ColorNum = 0;
  float nextTime = 0;

  void Init(int, int) {}
  void OnTriggerEnter(eng::Collider& other) override;
};
