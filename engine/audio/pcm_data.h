#pragma once
// Decoded sound: 16-bit samples, interleaved, as every sound file reader gives them.
#include <cstdint>
#include <vector>

namespace eng {

struct PcmData {
  int channels = 0;  // 1 or 2
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved
};

}  // namespace eng
