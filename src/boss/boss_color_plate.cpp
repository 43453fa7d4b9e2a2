#include "src/boss/boss_color_plate.h"

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/core/g.h"

void BossColorPlate::OnTriggerEnter(eng::Collider& other) {
  // The round never changes the time scale, so the real clock is the game's clock.
  float now = static_cast<float>(G::time());
  if (nextTime < now) {
    nextTime = now + ImpactPeriod;
    if (!fxImpactBrona.empty()) eng::Templates::Instantiate(fxImpactBrona, scene(), &sceneObject());
  }
  OnHit(*this, other);
}
