#pragma once
// An on/off switch: a click while interactable flips `isOn` and raises onValueChanged with
// the new value. `graphic` (the check mark) is shown exactly while it is on.
#include "engine/event/multicast.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
  Ref<Graphic> graphic;
  Multicast<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData&) override;
  void Start() override;

private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace eng::ui
