/*
 * Stores the draw switch before raising the event, so listeners read the new value.
 */
#include "src/editor/ed_tk_simple_hud.h"

#include "engine/object/scene.h"

void EdTkSimpleHUD::CMD_AppendItem(bool active) {
  isDrawMode_ = active;
  onChangeState_();
}

void EdTkSimpleHUD::DestroyIt() { scene().Destroy(sceneObject()); }
