#pragma once
// The camera's modes in a round.
#include <cstdint>

enum class CAMERA_STATE : int32_t {
  NONE = 0,
  LOBBY = 1,
  RUN = 2,
  FIGHT = 3,
  GAME_OVER = 4,
  __end = 5
};
