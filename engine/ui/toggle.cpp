/*
 * Keeps the switch's state and its graphic in step; SetIsOn updates both before raising the event,
 * so listeners already find the new state in place.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace eng::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  onValueChanged(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Start() {
  Selectable::Start();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace eng::ui
