/*
 * Turns WAV bytes into 16-bit samples in three passes: walk the chunks to find the format and
 * data, check the format's fields, then convert sample by sample. The helpers do no bounds checks
 * of their own; they rely on ParseWav having proved that each offset lies inside the bytes. The
 * output is written only after the last check, so a refused file leaves it as it was.
 */
#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <cstring>

namespace eng {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

// Reads little-endian, at most 4 bytes: 44 AC 00 00 in hex gives 44100. The uint8_t cast keeps
// bytes above 127 from sign-extending over the higher ones.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
  return v;
}

// The limits are tested before the cast, because converting a float outside int16_t's range is
// undefined. 0.5 gives 16383, the fraction being dropped.
int16_t FromFloat(float x) {
  if (x >= 1.0f) return 32767;
  if (x <= -1.0f) return -32768;
  return int16_t(x * 32767.0f);
}

// One sample at `at` of `bits` in `format`, as 16 bits: integers keep their top bits.
int16_t Sample(const std::string& b, size_t at, uint16_t format, int bits) {
  if (format == FormatFloat) {
    uint32_t u = Le(b, at, 4);
    float f;
    std::memcpy(&f, &u, 4);
    return FromFloat(f);
  }
  // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
  if (bits == 8) return int16_t((int(uint8_t(b[at])) - 128) * 256);
  // Little-endian two's complement: the top two bytes are the 16-bit sample.
  int bytes = bits / 8;
  return int16_t(uint16_t(Le(b, at + size_t(bytes - 2), 2)));
}

}  // namespace

bool ParseWav(const std::string& b, PcmData& out, std::string& error) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  size_t fmtAt = 0, fmtSize = 0, dataAt = 0, dataSize = 0;
  bool haveFmt = false, haveData = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    size_t size = Le(b, at + 4, 4);
    // The loop's condition keeps body within the bytes, so the subtraction below cannot wrap.
    size_t body = at + 8;
    // A chunk cut short by the end of the file keeps what is there.
    size_t avail = std::min(size, b.size() - body);
    if (id == "fmt " && !haveFmt) {
      fmtAt = body, fmtSize = avail, haveFmt = true;
    } else if (id == "data" && !haveData) {
      dataAt = body, dataSize = avail, haveData = true;
    }
    // Steps by the declared size, not the clipped one, so a truncated chunk ends the walk. A size
    // of 5 advances 6.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!haveFmt || fmtSize < 16) {
    error = "no format chunk";
    return false;
  }
  if (!haveData) {
    error = "no data chunk";
    return false;
  }
  uint16_t format = uint16_t(Le(b, fmtAt, 2));
  int channels = int(Le(b, fmtAt + 2, 2));
  uint32_t rate = Le(b, fmtAt + 4, 4);
  int bits = int(Le(b, fmtAt + 14, 2));
  if (format == FormatExtensible) {
    if (fmtSize < 40) {
      error = "short extensible format chunk";
      return false;
    }
    format = uint16_t(Le(b, fmtAt + 24, 2));  // the sub-format's first two bytes
  }
  bool intOk = format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool floatOk = format == FormatFloat && bits == 32;
  if (!intOk && !floatOk) {
    error = "unsupported sample format " + std::to_string(format) + " of " + std::to_string(bits) +
            " bits";
    return false;
  }
  if (channels < 1 || channels > 2) {
    error = "unsupported channel count " + std::to_string(channels);
    return false;
  }
  if (rate == 0 || rate > 0x7fffffffu) {
    error = "bad sample rate " + std::to_string(rate);
    return false;
  }
  size_t sampleBytes = size_t(bits / 8);
  // Dividing first drops a trailing partial frame: 10 bytes of 16-bit stereo give 10 / 4 * 2 = 4
  // samples.
  size_t count = dataSize / (sampleBytes * size_t(channels)) * size_t(channels);
  out.channels = channels;
  out.sampleRate = int(rate);
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i)
    out.samples[i] = Sample(b, dataAt + i * sampleBytes, format, bits);
  return true;
}

}  // namespace eng
