/*
 * Polls the delete toggle each frame and recolours the materials only on a change, or once at the
 * first update.
 */
#include "src/editor/ed_cursor_look.h"

void EdCursorLook::Update() {
  eng::ui::Toggle* t = deleteToggle.Get();
  bool on = t && t->isOn();
  if (applied_ && on == deleteLook_) return;
  deleteLook_ = on;
  Apply();
}

void EdCursorLook::Apply() {
  applied_ = true;
  eng::Color c = deleteLook_ ? deleteColor : drawColor;
  if (frame) frame->color = c;
  if (fill) {
    c.a = fillAlpha;
    fill->color = c;
  }
}
