#pragma once
// What the player did this frame: fingers (the mouse's left button is finger 0, each touch a
// finger of its own), keys, and joystick buttons. The platform backend feeds it at the start of
// each frame; tests and the replay driver inject events the same way. Positions are in screen
// points with the origin at the bottom-left, y up.
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Finger {
  int64_t id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// Keys by name: "escape", "r", "f11", "space", "left", "right", letters and digits.
class Input {
public:
  // Called by a backend (or a test) before the frame's events are read.
  void BeginFrame();
  void FingerDown(int64_t id, glm::vec2 pos);
  void FingerMove(int64_t id, glm::vec2 pos);
  void FingerUp(int64_t id, glm::vec2 pos);
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  // joystick 1..3, button index from 0
  void JoystickButton(int joystick, int button, bool down);
  // The mouse wheel turned by `delta` notches (y > 0: away from the player) with the pointer
  // at `position`; notches of one frame add up.
  void Wheel(glm::vec2 delta, glm::vec2 position);

  const std::vector<Finger>& fingers() const { return fingers_; }
  const Finger* FindFinger(int64_t id) const;
  bool GetKey(const std::string& key) const;
  bool GetKeyDown(const std::string& key) const;
  bool GetKeyUp(const std::string& key) const;
  bool GetJoystickButtonDown(int joystick, int button) const;
  bool GetJoystickButtonUp(int joystick, int button) const;
  bool GetJoystickButton(int joystick, int button) const;
  glm::vec2 wheelDelta() const { return wheelDelta_; }
  glm::vec2 wheelPosition() const { return wheelPosition_; }

  // The running engine's input; the engine installs its own for its lifetime (null: none).
  static Input& Current();
  static void Install(Input* input);

private:
  struct KeyState {
    std::string key;
    bool held = false, down = false, up = false;
  };
  KeyState& Key(const std::string& key);
  const KeyState* FindKey(const std::string& key) const;
  std::vector<Finger> fingers_;
  std::vector<KeyState> keys_;
  glm::vec2 wheelDelta_{0.0f};
  glm::vec2 wheelPosition_{0.0f};
};

}  // namespace eng
