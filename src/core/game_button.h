#pragma once
// The logical buttons of the touch pad.
#include <cstdint>

enum class GAME_BUTTON : int32_t {
  MAIN = 0,
  LEFT = 1,
  RIGHT = 2,
  MENU = 3,
  EDITOR = 4,
  RESTART = 5,
  SOUND_TOGGLE = 6,
  _end = 7,
};
