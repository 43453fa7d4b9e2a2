/*
 * Holds the current slot number, steps it up or down and builds the slot's file name from it.
 */
#pragma once
// The editor's five user level slots, "ustage_0.json" to "ustage_4.json".
#include <algorithm>
#include <cstdint>
#include <string>

class StageUserManager {
public:
  static constexpr int32_t SlotCount = 5;
  static inline int32_t currLevel = 0;

  static std::string currStageFileName() { return "ustage_" + std::to_string(currLevel) + ".json"; }
  // Stops at the last slot instead of wrapping: 4 stays 4.
  static void SelectNext() { currLevel = std::clamp(currLevel + 1, 0, SlotCount - 1); }
  static void SelectPrev() { currLevel = std::clamp(currLevel - 1, 0, SlotCount - 1); }
};
