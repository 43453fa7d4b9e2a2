#pragma once
// The boss as the round sees it: hit points for the health bar, the gun, and the point balls
// are thrown at.
#include <glm/vec3.hpp>

class IBoss {
public:
  virtual ~IBoss() = default;
  virtual float CurrHP() const = 0;
  virtual float PrevHP() const = 0;
  virtual float MaxHP() const = 0;
  virtual void Damage(int colorNum, float dmg, bool isCrit) = 0;
  virtual void Exploid() = 0;
  // Readies the gun after sec seconds; a boss readies it once at most.
  virtual void ActivateGunFireAfter(float sec) = 0;
  virtual glm::vec3 GetPivot() const = 0;
};
