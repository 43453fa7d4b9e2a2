/*
 * Handles removal, position, road height and contacts for live items. The last two go through
 * ItemRoundLink hooks, each checked first because it may be unset.
 */
#include "src/stage/item.h"

#include "engine/object/scene.h"
#include "src/core/g.h"
#include "src/stage/item_round_link.h"

void Item::RemoveFromScene(bool) { scene().Destroy(sceneObject()); }

glm::vec3 Item::pos() const { return transform().position(); }

float Item::HeightAt(float z) {
  if (!G::isRoundStarted || !ItemRoundLink::upOffset) return 0.0f;
  return ItemRoundLink::upOffset(z);
}

void Item::ReportContact() {
  if (ItemRoundLink::collisionItemTest) ItemRoundLink::collisionItemTest(this);
}
