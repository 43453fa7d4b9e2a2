#pragma once
// The identifiers of the game's windows. There are no members 0 and 3; __end names no
// window, so opening it only closes the current one.
#include <cstdint>
#include <string>

enum class WINDOW : int32_t {
  MAIN_MENU = 1,
  STAGE_SELECT_GRID = 2,
  GAME_PAUSE_IMPACT = 4,
  BUY_BULLET = 5,
  GAME_DEFEAT = 6,
  GAME_VICTORY = 7,
  PROPS_MENU = 8,
  __end = 255,
};

// The member's name ("GAME_VICTORY"); a value with no member reads as its number.
std::string WindowName(WINDOW win);
