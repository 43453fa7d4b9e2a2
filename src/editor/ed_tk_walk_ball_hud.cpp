/*
 * Passes button clicks on as the events a kit subscribes to, and turns the kit's speed number into
 * a word. Buttons and text that are not set are skipped.
 */
#include "src/editor/ed_tk_walk_ball_hud.h"

#include "engine/object/scene.h"

void EdTkWalkBallHUD::Start() {
  if (auto* b = btSpeedDec.Get()) b->onClick += [this] { onSpeedDec_(); };
  if (auto* b = btSpeedInc.Get()) b->onClick += [this] { onSpeedInc_(); };
  if (auto* b = btAPoint.Get()) b->onClick += [this] { onPlaceAPoint_(); };
  if (auto* b = btBPoint.Get()) b->onClick += [this] { onPlaceBPoint_(); };
  if (auto* b = btCreate.Get()) b->onClick += [this] { onCreate_(); };
}

void EdTkWalkBallHUD::SetSpeed(int speed) {
  // Speed 2 gives "mid"; a speed without a word gives nullptr, which the next line tests before
  // writing.
  const char* shown = speed == 1 ? "low" : speed == 2 ? "mid" : speed == 3 ? "hi" : nullptr;
  if (auto* t = speedText.Get(); t && shown) t->text = shown;
}

void EdTkWalkBallHUD::DestroyIt() { scene().Destroy(sceneObject()); }
