#pragma once
// The base of buttons and toggles: whether it takes input, and the tint of its target
// graphic (its own object's graphic unless set) while normal, pressed or disabled.
// Pressed means a finger went down on it and is over it now.
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/render/color.h"
#include "engine/ui/event_handlers.h"

namespace eng::ui {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, active, and no canvas group above turns interaction off.
  bool IsInteractable() const;
  bool IsPressed() const { return down_ && inside_ && IsInteractable(); }

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerEnter(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }
  void Start() override { ApplyTint(); }
  void ApplyTint();

private:
  Graphic* Target() const;
  bool down_ = false;
  bool inside_ = false;
};

}  // namespace eng::ui
