/*
 * Snaps its object's z down to a multiple of step: with step 40, a target at 95 gives 80 and one
 * at -5 gives -40.
 */
#include "src/editor/ed_grid_follow.h"

#include <cmath>

void EdGridFollow::LateUpdate() {
  eng::SceneObject* t = target.Get();
  if (!t || step <= 0) return;
  float z = std::floor(t->transform().position().z / step) * step;
  transform().SetPosition({0, 0, z});
}
