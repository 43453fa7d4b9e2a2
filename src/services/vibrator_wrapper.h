#pragma once
// Vibration that respects the player's setting (the save record's use_vibro), through the
// platform's haptics service (silent where the device has none).
#include <cstdint>

class VibratorWrapper {
public:
  // Vibrates for `time` milliseconds when time >= 1 and use_vibro >= 1.
  static void Vibrate(int64_t time);
};
