#pragma once
// Process-wide state that every scene shares: the round flags and clocks (G), and the
// build values and the player's identity on the game server (GSV).
#include <cstdint>
#include <string>

class G {
public:
  static inline bool isTutorEnable = false;
  // A round opened before the start scene counts as an edit-mode round.
  static inline bool isEditMode = true;
  static inline bool isRoundStarted = false;
  static inline bool isPause = false;
  static inline std::string stageFileName;

  // Real seconds since start, frames since start, real seconds since the previous frame.
  static double time();
  static long long tick();
  static float deltaTime();

  static void ResetStaticData();
};

class GSV {
public:
  static inline int32_t APP_VER = 550;
  static inline int32_t ACCESS_VER = 0;
  static inline std::string GOOGLE_ID = "none";
  static inline std::string GOOGLE_DISPLAY_NAME = "none";
  static inline int64_t USER_ID = 0;
  static const std::string ANALYTICS_KEY;
  // The engine's scaled frame time.
  static float DTIME();
};
