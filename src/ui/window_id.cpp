/*
 * Maps each window identifier to its name through a switch without a default, so compilers can
 * warn when a new member has no case.
 */
#include "src/ui/window_id.h"

std::string WindowName(WINDOW win) {
  switch (win) {
    case WINDOW::MAIN_MENU:
      return "MAIN_MENU";
    case WINDOW::STAGE_SELECT_GRID:
      return "STAGE_SELECT_GRID";
    case WINDOW::GAME_PAUSE_IMPACT:
      return "GAME_PAUSE_IMPACT";
    case WINDOW::BUY_BULLET:
      return "BUY_BULLET";
    case WINDOW::GAME_DEFEAT:
      return "GAME_DEFEAT";
    case WINDOW::GAME_VICTORY:
      return "GAME_VICTORY";
    case WINDOW::PROPS_MENU:
      return "PROPS_MENU";
    case WINDOW::__end:
      return "__end";
  }
  // Reached by a number cast to WINDOW that no member has: 3 reads as "3".
  return std::to_string(static_cast<int32_t>(win));
}
