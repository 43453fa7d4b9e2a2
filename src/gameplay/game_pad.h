#pragma once
// The round's single input component: one touch surface, the on-screen buttons, joystick
// button 0 and the keys R and Escape, turned into logical button events. The first finger
// down on the surface owns the pad until any finger is lifted from it.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/event/multicast.h"
#include "engine/object/scene_object.h"
#include "src/gameplay/i_gamepad.h"

class GamePad : public eng::Component, public IGamepad {
public:
  // Drag tests are strict: a move of exactly this many pixels in a frame is no drag.
  static constexpr float DragThreshold = 5.0f;

  eng::Multicast<GAME_BUTTON, bool> OnButtonTouch;
  eng::Multicast<GAME_BUTTON, bool, float> OnButtonTouchVel;
  eng::Ref<eng::SceneObject> menuBtn;
  eng::Ref<eng::SceneObject> editorBtn;
  eng::Ref<eng::SceneObject> restartBtn;
  // The touch surface over the play area.
  eng::Ref<eng::SceneObject> singleButton;

  void AddOnButtonTouch(TouchHandler h) override { OnButtonTouch += std::move(h); }
  void RemoveOnButtonTouch(const TouchHandler& h) override { OnButtonTouch -= h; }
  void AddOnButtonTouchVel(TouchVelHandler h) override { OnButtonTouchVel += std::move(h); }
  void RemoveOnButtonTouchVel(const TouchVelHandler& h) override { OnButtonTouchVel -= h; }

  // From the UI event system, for the touch surface. Positions in screen points.
  void OnPointerDown(int64_t pointerId, glm::vec2 screenPos);
  void OnPointerUp(int64_t pointerId);
  // Bound to the on-screen buttons' clicks by the scene.
  void OnMenuClick() { OnButtonTouch(GAME_BUTTON::MENU, true); }
  void OnEditorClick() { OnButtonTouch(GAME_BUTTON::EDITOR, true); }

  bool isHolding() const { return point_.has_value(); }
  bool leftBtPressed() const { return leftBtPressed_; }
  bool rightBtPressed() const { return rightBtPressed_; }

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

private:
  void SolvePointer();

  std::optional<int64_t> point_;
  glm::vec2 pointPos_{0.0f};
  bool leftBtPressed_ = false;
  bool rightBtPressed_ = false;
  float lastX_ = 0;
};
