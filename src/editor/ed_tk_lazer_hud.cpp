/*
 * Passes clicks on its three buttons on as place and create events; a button that is not set is
 * skipped.
 */
#include "src/editor/ed_tk_lazer_hud.h"

#include "engine/object/scene.h"

void EdTkLazerHUD::Start() {
  if (auto* b = btAPoint.Get()) b->onClick += [this] { onPlaceAPoint_(); };
  if (auto* b = btBPoint.Get()) b->onClick += [this] { onPlaceBPoint_(); };
  if (auto* b = btCreate.Get()) b->onClick += [this] { onCreate_(); };
}

void EdTkLazerHUD::DestroyIt() { scene().Destroy(sceneObject()); }
