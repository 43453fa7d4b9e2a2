#pragma once
// Reads a RIFF/WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples, mono
// or stereo, into 16-bit PCM: integers keep their top 16 bits, floats are scaled and clipped.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct PcmData {
  int channels = 0;  // 1 or 2
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved
};

// False, with the reason in `error`, when the file is missing or not a WAV of that kind.
bool ReadWav(const std::string& path, PcmData& out, std::string& error);
// The same for a file's bytes.
bool ParseWav(const std::string& bytes, PcmData& out, std::string& error);

}  // namespace eng
