/*
 * Turns a stream of input events into state that can be polled during a frame. Event calls update
 * the finger and key lists in place, and the queries read those lists without changing them.
 * BeginFrame clears what belongs to one frame, so it has to run before the new frame's events are
 * fed. Joystick buttons share the key list under generated names.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cassert>

namespace eng {
namespace {
// Not owned: Install only stores the pointer, so the object must outlive its use through Current.
Input* gCurrent = nullptr;
}

Input& Input::Current() {
  assert(gCurrent && "no engine: create an eng::Engine before reading its input");
  return *gCurrent;
}

void Input::Install(Input* input) { gCurrent = input; }

// Ended fingers must go before the loop below, which would overwrite the phase that marks them for
// removal. Held keys and the last wheel position carry over.
void Input::BeginFrame() {
  // Ended fingers are seen for one frame, then forgotten; held ones become stationary.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) {
    f.phase = TouchPhase::Stationary;
    f.deltaPosition = {0, 0};
  }
  for (KeyState& k : keys_) k.down = k.up = false;
  wheelDelta_ = {0, 0};
}

void Input::Wheel(glm::vec2 delta, glm::vec2 position) {
  wheelDelta_ += delta;
  wheelPosition_ = position;
}

void Input::FingerDown(int64_t id, glm::vec2 pos) {
  for (Finger& f : fingers_)
    if (f.id == id) {
      f.position = pos;
      f.phase = TouchPhase::Began;
      return;
    }
  fingers_.push_back({id, pos, {0, 0}, TouchPhase::Began});
}

void Input::FingerMove(int64_t id, glm::vec2 pos) {
  for (Finger& f : fingers_)
    if (f.id == id) {
      // Moves within a frame add up: 10 to 13 to 15 gives a delta of 5. A finger that began this
      // frame stays Began, so its start is still seen.
      f.deltaPosition += pos - f.position;
      f.position = pos;
      if (f.phase != TouchPhase::Began) f.phase = TouchPhase::Moved;
      return;
    }
}

void Input::FingerUp(int64_t id, glm::vec2 pos) {
  for (Finger& f : fingers_)
    if (f.id == id) {
      f.deltaPosition += pos - f.position;
      f.position = pos;
      f.phase = TouchPhase::Ended;
      return;
    }
}

// Adds an unknown key as not held. The reference is good only until the next insertion, which may
// move the vector's elements.
Input::KeyState& Input::Key(const std::string& key) {
  for (KeyState& k : keys_)
    if (k.key == key) return k;
  keys_.push_back({key});
  return keys_.back();
}

const Input::KeyState* Input::FindKey(const std::string& key) const {
  for (const KeyState& k : keys_)
    if (k.key == key) return &k;
  return nullptr;
}

void Input::KeyDown(const std::string& key) {
  KeyState& k = Key(key);
  // Repeated downs of a held key raise no new edge. A press and release within one frame leaves
  // down and up both set and held false, so the tap is still seen.
  if (!k.held) k.down = true;
  k.held = true;
}

void Input::KeyUp(const std::string& key) {
  KeyState& k = Key(key);
  if (k.held) k.up = true;
  k.held = false;
}

namespace {
std::string JoyKey(int joystick, int button) {
  return "joystick " + std::to_string(joystick) + " button " + std::to_string(button);
}
}  // namespace

void Input::JoystickButton(int joystick, int button, bool down) {
  if (down)
    KeyDown(JoyKey(joystick, button));
  else
    KeyUp(JoyKey(joystick, button));
}

// The pointer goes stale once a finger is added or BeginFrame erases one.
const Finger* Input::FindFinger(int64_t id) const {
  for (const Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

bool Input::GetKey(const std::string& key) const {
  auto* k = FindKey(key);
  return k && k->held;
}
bool Input::GetKeyDown(const std::string& key) const {
  auto* k = FindKey(key);
  return k && k->down;
}
bool Input::GetKeyUp(const std::string& key) const {
  auto* k = FindKey(key);
  return k && k->up;
}
bool Input::GetJoystickButtonDown(int j, int b) const { return GetKeyDown(JoyKey(j, b)); }
bool Input::GetJoystickButtonUp(int j, int b) const { return GetKeyUp(JoyKey(j, b)); }
bool Input::GetJoystickButton(int j, int b) const { return GetKey(JoyKey(j, b)); }

}  // namespace eng
