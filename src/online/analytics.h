#pragma once
// The game's analytics events. The gated ones are sent only while `used` is set and the
// round was not started from the editor.
#include <string>

class ANALYTICS {
public:
  static inline bool used = true;

  static void sync_start();
  static void game_start();
  static void level_start(int stageNum);
  static void level_finished(int stageNum, int percentCoinGet);
  static void level_end(int stageNum, bool isWin);
  static void main_menu();

  static bool Gated();
};
