/*
 * Pointer handlers keep two flags, down and inside, and ApplyTint turns them into one colour.
 * LateUpdate runs it again, so a change to interactable or to a group above shows without a
 * pointer event.
 */
#include "engine/ui/selectable.h"

#include "engine/object/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(sceneObject());
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return sceneObject().GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = Target();
  if (!g) return;
  g->stateTint = !IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  down_ = true;
  // A press counts as being over the object, so the pressed tint shows without waiting for an
  // enter event.
  inside_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  down_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  inside_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  inside_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  down_ = inside_ = false;
  ApplyTint();
}

}  // namespace eng::ui
