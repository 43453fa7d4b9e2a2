#pragma once
// A button: raises onClick when clicked while interactable.
#include "engine/event/multicast.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
  Multicast<> onClick;

  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable()) onClick();
  }
};

}  // namespace eng::ui
