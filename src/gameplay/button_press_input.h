#pragma once
// Held buttons for the button-steered round: the arrow keys (and A, D) and the pad's side
// buttons become the bus's OnButtonPress, once when a button goes down and once when it comes
// up. A side counts as held while its key or the pad's side is held; the pad's main button
// (the finger on the surface, joystick button 0) is passed on the same way.
#include "src/core/game_button.h"
#include "src/gameplay/g_model.h"

class ButtonPressInput : public GModel {
public:
  bool held(GAME_BUTTON btn) const;

  void Start() override;
  void Update() override;

  // The pad's button notification (it repeats a button's state every frame).
  void OnPadButton(GAME_BUTTON btn, bool isPressed);

private:
  struct Side {
    GAME_BUTTON btn;
    const char* key;
    const char* altKey;
    bool pad = false;
    bool sent = false;
  };
  Side* Find(GAME_BUTTON btn);
  Side sides_[3] = {{GAME_BUTTON::LEFT, "left", "a"},
                    {GAME_BUTTON::RIGHT, "right", "d"},
                    {GAME_BUTTON::MAIN, nullptr, nullptr}};
};
