/*
 * Turns button clicks into events, with 1 or -1 as the direction or speed step, and puts the speed
 * it is given into words. It keeps no speed itself.
 */
#include "src/editor/ed_tk_hmove_hud.h"

#include <cstdlib>

#include "engine/object/scene.h"

void EdTkHMoveHUD::Start() {
  if (auto* b = btDirLeft.Get()) b->onClick += [this] { onChangeDir_(-1); };
  if (auto* b = btDirRight.Get()) b->onClick += [this] { onChangeDir_(1); };
  if (auto* b = btSpeedInc.Get()) b->onClick += [this] { onChangeSpeed_(1); };
  if (auto* b = btSpeedDec.Get()) b->onClick += [this] { onChangeSpeed_(-1); };
  if (auto* b = btCreate.Get()) b->onClick += [this] { onCreate_(); };
}

void EdTkHMoveHUD::SetSpeed(int speed) {
  if (auto* t = textDir.Get()) t->text = speed < 0 ? "left" : "right";
  // The sign is already shown as the direction, so -2 reads "left" and "mid". Any size other than
  // 2 or 3 reads "low".
  int size = std::abs(speed);
  if (auto* t = textSpeed.Get()) t->text = size == 3 ? "hight" : size == 2 ? "mid" : "low";
}

void EdTkHMoveHUD::DestroyIt() { scene().Destroy(sceneObject()); }
