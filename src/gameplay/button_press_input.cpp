/*
 * Merges polled keys with the pad's reported state and fires an event only when the result
 * changes. OnPadButton just records the state; Update does the comparing and sending.
 */
#include "src/gameplay/button_press_input.h"

#include "engine/input/input.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/game_pad.h"

void ButtonPressInput::Start() {
  if (GameContext* ctx = di())
    if (auto* pad = ctx->GamePad.Get())
      pad->AddOnButtonTouch(IGamepad::TouchHandler::Bind<&ButtonPressInput::OnPadButton>(*this));
}

ButtonPressInput::Side* ButtonPressInput::Find(GAME_BUTTON btn) {
  for (Side& s : sides_)
    if (s.btn == btn) return &s;
  return nullptr;
}

bool ButtonPressInput::held(GAME_BUTTON btn) const {
  for (const Side& s : sides_)
    if (s.btn == btn) return s.sent;
  return false;
}

void ButtonPressInput::OnPadButton(GAME_BUTTON btn, bool isPressed) {
  if (Side* s = Find(btn)) s->pad = isPressed;
}

void ButtonPressInput::Update() {
  const eng::Input& in = eng::Input::Current();
  for (Side& s : sides_) {
    // The null check keeps GetKey from being called for an entry without keys, which then depends
    // on the pad alone.
    bool now = s.pad || (s.key && (in.GetKey(s.key) || in.GetKey(s.altKey)));
    if (now == s.sent) continue;
    // Stored before firing, so a listener that asks held() gets the new state.
    s.sent = now;
    Eve().OnButtonPress.FireEvent({now, s.btn});
  }
}
