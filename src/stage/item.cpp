#include "src/stage/item.h"

#include "engine/object/scene.h"
#include "src/core/g.h"
#include "src/core/game_context.h"
#include "src/gameplay/trip_manager.h"

void Item::RemoveFromScene(bool) { scene().Destroy(sceneObject()); }

glm::vec3 Item::pos() const { return transform().position(); }

float Item::HeightAt(float z) {
  if (!G::isRoundStarted || !GameContext::Instance) return 0.0f;
  return GameContext::Instance->GetUpOffset(z);
}

void Item::ReportContact() {
  if (TripManager* t = trip()) t->CollisionItemTest(this);
}
