#pragma once
// How much an UPLOAD_MAP may store: the size of one level, hourly quotas per client address
// and per player, and a cap on all stored levels, so nobody can fill the disk.
#include <cstdint>

namespace srv {

// The largest level the editor can make. The road is 1024 sections of 20 units (the stage
// refuses items at z 20480 and beyond) and the editor's cursor snaps to whole numbers, x from
// -3 to 3; an item takes a free grid point (the simple and mover kits skip taken ones), so a
// level holds at most 7 x 20480 items.
inline constexpr int64_t LevelRoadLength = 1024 * 20;
inline constexpr int64_t LevelColumns = 7;
inline constexpr int64_t MaxLevelItems = LevelColumns * LevelRoadLength;
// The longest item is a walking ball, [x, z, dx, dz, speed], both posts on the grid: at most
// 22 bytes with its comma, as "[-1,10000,-2,10479,3],". Six values: the array and five numbers.
inline constexpr int64_t LongestItemBytes = 22;
inline constexpr int64_t LongestItemValues = 6;
// Header, boss, colours, messages and the item ids: a few hundred bytes in the game's levels.
inline constexpr int64_t LevelHeaderBytes = 64 * 1024;
inline constexpr int64_t LevelHeaderValues = 4096;
inline constexpr int64_t DefaultMaxLevelBytes = MaxLevelItems * LongestItemBytes + LevelHeaderBytes;
inline constexpr int64_t MaxLevelValues = MaxLevelItems * LongestItemValues + LevelHeaderValues;

struct UploadLimits {
  int64_t maxLevelBytes = DefaultMaxLevelBytes;  // compact JSON of one level; 413 past it
  // Level bytes stored in the last hour; 429 past them.
  int64_t addressBytesPerHour = int64_t{64} << 20;
  int64_t playerBytesPerHour = int64_t{32} << 20;  // players proven by their token
  // All stored levels together; 507 past them.
  int64_t maxStoredMaps = 1000000;
  int64_t maxStoredMapBytes = int64_t{4} << 30;
};

}  // namespace srv
