#pragma once
// What the boss model asks of the boss it shows.
#include <glm/vec3.hpp>

#include "engine/event/delegate.h"

namespace eng {
class Collider;
}

class IBossView {
public:
  using HitHandler = eng::Delegate<void(eng::Collider&)>;

  virtual ~IBossView() = default;
  virtual void ActivateGunFire(float delaySec) = 0;
  virtual void DisactivateGunFire() = 0;
  virtual void PlayerShot(bool isCrit) = 0;
  virtual void Heal() = 0;
  virtual void BossShot() = 0;
  virtual void Exploid() = 0;
  virtual void Victory() = 0;
  virtual void SetColor(int colorNum) = 0;
  virtual glm::vec3 GetPivot() const = 0;
  // A thrown ball reached the body: called with the ball's contact volume.
  virtual void AddOnHit(HitHandler h) = 0;
  virtual void RemoveOnHit(const HitHandler& h) = 0;
};
