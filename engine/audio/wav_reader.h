#pragma once
// Reads a WAV file (through SDL) into 16-bit PCM with one or two channels.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct PcmData {
  int channels = 0;  // 1 or 2
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved
};

// False, with the reason in `error`, when the file is missing or not a WAV SDL can read.
bool ReadWav(const std::string& path, PcmData& out, std::string& error);

}  // namespace eng
