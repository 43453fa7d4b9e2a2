/*
 * Turns touch, joystick and key input into button events, with a second channel that carries a
 * velocity. The pointer callbacks set or clear the owning finger, and SolvePointer reports the
 * resulting state again on every Update. Listeners that need a single press or release must
 * compare states themselves.
 */
#include "src/gameplay/game_pad.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "src/core/g.h"

namespace {
void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void GamePad::Start() {
  Show(editorBtn, G::isEditMode);
  Show(restartBtn, false);
  Show(menuBtn, false);
  Show(singleButton, true);
}

void GamePad::OnPointerDown(int64_t pointerId, glm::vec2 screenPos) {
  // While one finger owns the pad, further ones are ignored.
  if (point_) return;
  point_ = pointerId;
  pointPos_ = screenPos;
  // Measuring from the press point keeps the first frame from seeing a false drag.
  lastX_ = screenPos.x;
  OnButtonTouch(GAME_BUTTON::MAIN, true);
}

void GamePad::OnPointerUp(int64_t) {
  // Any finger lifted from the surface ends the hold, not only the one that owns it.
  if (!point_) return;
  // Only MAIN is released at once; LEFT and RIGHT get their release from SolvePointer on the next
  // Update.
  point_.reset();
  leftBtPressed_ = rightBtPressed_ = false;
  OnButtonTouch(GAME_BUTTON::MAIN, false);
}

void GamePad::SolvePointer() {
  if (!point_) {
    OnButtonTouch(GAME_BUTTON::LEFT, false);
    OnButtonTouch(GAME_BUTTON::RIGHT, false);
    OnButtonTouchVel(GAME_BUTTON::LEFT, false, 0);
    OnButtonTouchVel(GAME_BUTTON::RIGHT, false, 0);
    OnButtonTouch(GAME_BUTTON::MAIN, false);
    OnButtonTouchVel(GAME_BUTTON::MAIN, false, 0);
    return;
  }
  // A finger the input no longer reports keeps its last known place.
  if (const eng::Finger* f = eng::Input::Current().FindFinger(*point_)) pointPos_ = f->position;
  // This is the move since the last frame, not since the press. A move within the threshold sends
  // no side event, so the last side stays pressed until an opposite drag or a lift.
  float d = pointPos_.x - lastX_;
  if (d > DragThreshold) {
    OnButtonTouch(GAME_BUTTON::LEFT, false);
    OnButtonTouch(GAME_BUTTON::RIGHT, true);
  } else if (d < -DragThreshold) {
    OnButtonTouch(GAME_BUTTON::RIGHT, false);
    OnButtonTouch(GAME_BUTTON::LEFT, true);
  }
  int w = eng::Engine::Current().screen().width;
  // The velocity is a share of the screen width: 54 pixels on a width of 1080 gives 0.05. A width
  // of zero gives 0 instead of a division by zero.
  OnButtonTouchVel(GAME_BUTTON::MAIN, true, w > 0 ? d / float(w) : 0.0f);
  OnButtonTouchVel(GAME_BUTTON::LEFT, false, 0);
  OnButtonTouchVel(GAME_BUTTON::RIGHT, false, 0);
  OnButtonTouch(GAME_BUTTON::MAIN, true);
  lastX_ = pointPos_.x;
}

void GamePad::Update() {
  SolvePointer();
  const eng::Input& in = eng::Input::Current();
  bool down = false, up = false;
  for (int j = 1; j <= 3; ++j) {
    down = down || in.GetJoystickButtonDown(j, 0);
    up = up || in.GetJoystickButtonUp(j, 0);
  }
  // Sent after SolvePointer, whose MAIN release for an untouched surface would otherwise follow
  // the press in the same frame.
  if (down) OnButtonTouch(GAME_BUTTON::MAIN, true);
  if (up) OnButtonTouch(GAME_BUTTON::MAIN, false);
  if (in.GetKeyDown("r")) OnButtonTouch(GAME_BUTTON::RESTART, true);
  if (in.GetKeyDown("escape")) G::isPause = !G::isPause;
}

// Assigns the flag instead of toggling it, so it follows the application's state whatever Escape
// had set.
void GamePad::OnApplicationPause(bool paused) { G::isPause = paused; }
