/*
 * Clones the boss template into the scene and returns its model as the interface; only a failed
 * clone is logged, while a missing model gives an empty result silently.
 */
#include "src/boss/boss_factory.h"

#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/boss/boss_ring_model.h"

IfaceRef<IBoss> BossFactory::CreateBoss() {
  eng::SceneObject* o = eng::Templates::Instantiate(ringBoss, scene());
  if (!o) {
    eng::log::Error("BossFactory> no template: " + ringBoss);
    return {};
  }
  BossRingModel* model = o->GetComponent<BossRingModel>();
  if (!model) return {};
  return IfaceRef<IBoss>(model);
}
