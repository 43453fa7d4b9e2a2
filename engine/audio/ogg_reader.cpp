#include "engine/audio/ogg_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>

namespace eng {
namespace {

constexpr uint8_t BeginsStream = 0x02, EndsStream = 0x04;
constexpr size_t PageHeader = 27;
// Sounds longer than this are refused: a small broken file must not ask for gigabytes.
constexpr size_t MaxFrames = size_t(48000) * 60 * 10;
// The decoder's working memory: the game's files need under a fifth of the first size.
constexpr size_t FirstArena = size_t(1) << 20, MaxArena = size_t(16) << 20;

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
  return v;
}

// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, starting at zero.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

uint32_t PageCrc(const std::string& b, size_t at, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // The checksum field itself counts as zeros.
    uint8_t byte = (i >= 22 && i < 26) ? 0 : uint8_t(b[at + i]);
    crc = (crc << 8) ^ CrcTable()[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

// stb_vorbis reads past a cut or a damaged page without a word, so the pages are checked
// first: one stream, every page whole with its checksum, numbered without a gap, and the
// last one marked as the stream's end.
bool CheckPages(const std::string& b, std::string& error) {
  uint32_t serial = 0, expected = 0;
  uint8_t flags = 0;
  size_t at = 0;
  while (at < b.size()) {
    if (b.compare(at, 4, "OggS", std::min<size_t>(4, b.size() - at)) != 0) {
      error = at == 0 ? "not an Ogg file" : "damaged page at byte " + std::to_string(at);
      return false;
    }
    if (b.size() - at < PageHeader) {
      error = "the file is cut short";
      return false;
    }
    size_t segments = uint8_t(b[at + 26]);
    if (b.size() - at < PageHeader + segments) {
      error = "the file is cut short";
      return false;
    }
    size_t size = PageHeader + segments;
    for (size_t i = 0; i < segments; ++i) size += uint8_t(b[at + PageHeader + i]);
    if (b.size() - at < size) {
      error = "the file is cut short";
      return false;
    }
    if (flags & EndsStream) {
      error = "more than one stream";
      return false;
    }
    flags = uint8_t(b[at + 5]);
    if (at == 0) {
      serial = Le(b, at + 14, 4);
      if (!(flags & BeginsStream)) {
        error = "the first page does not begin a stream";
        return false;
      }
    } else if (Le(b, at + 14, 4) != serial) {
      error = "more than one stream";
      return false;
    }
    if (Le(b, at + 18, 4) != expected) {
      error = "page " + std::to_string(expected) + " is missing";
      return false;
    }
    if (Le(b, at + 22, 4) != PageCrc(b, at, size)) {
      error = "damaged page " + std::to_string(expected) + " (checksum)";
      return false;
    }
    ++expected;
    at += size;
  }
  if (expected == 0) {
    error = "not an Ogg file";
    return false;
  }
  if (!(flags & EndsStream)) {
    error = "the file is cut short (no last page)";
    return false;
  }
  return true;
}

// The second packet of pages already checked: the comment header.
std::string CommentPacket(const std::string& b) {
  std::string packet;
  int index = 0;
  for (size_t at = 0; at < b.size();) {
    size_t segments = uint8_t(b[at + 26]);
    size_t body = at + PageHeader + segments;
    for (size_t i = 0; i < segments; ++i) {
      size_t lace = uint8_t(b[at + PageHeader + i]);
      if (index == 1) packet.append(b, body, lace);
      body += lace;
      if (lace < 255 && index++ == 1) return packet;  // a lace under 255 ends a packet
    }
    at = body;
  }
  return packet;
}

// stb_vorbis trusts the comment header's lengths and writes past its memory on a false one,
// so they are measured against the packet first.
bool CheckComments(const std::string& p, std::string& error) {
  error = "broken comment header";
  if (p.size() < 7 || p[0] != 3 || p.compare(1, 6, "vorbis") != 0) return false;
  size_t at = 7;
  auto skipString = [&] {
    if (p.size() - at < 4) return false;
    size_t len = Le(p, at, 4);
    at += 4;
    if (p.size() - at < len) return false;
    at += len;
    return true;
  };
  if (!skipString() || p.size() - at < 4) return false;  // the vendor
  size_t count = Le(p, at, 4);
  at += 4;
  if (count > (p.size() - at) / 4) return false;
  for (size_t i = 0; i < count; ++i)
    if (!skipString()) return false;
  error.clear();
  return true;
}

std::string VorbisError(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_feature_not_supported:
      return "unsupported Vorbis feature";
    case VORBIS_too_many_channels:
      return "too many channels";
    case VORBIS_unexpected_eof:
      return "the file is cut short";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream:
    case VORBIS_bad_packet_type:
      return "not a valid Vorbis stream";
    default:
      return "broken Ogg Vorbis data (stb_vorbis error " + std::to_string(code) + ")";
  }
}

// Ours, not stb_vorbis's: a broken packet decodes to any float at all, NaN included, and
// its own conversion overflows on those.
int16_t ToInt16(float x) {
  if (std::isnan(x)) return 0;
  return int16_t(std::lrint(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

struct Closer {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

bool ParseOgg(const std::string& bytes, PcmData& out, std::string& error) {
  if (bytes.size() > size_t(INT_MAX)) {
    error = "file too large";
    return false;
  }
  if (!CheckPages(bytes, error) || !CheckComments(CommentPacket(bytes), error)) return false;
  // stb_vorbis works in memory we give it: a setup that fails halfway leaks nothing (on its
  // own heap it would), and a broken stream cannot ask for more than the largest arena.
  std::vector<char> arena;
  std::unique_ptr<stb_vorbis, Closer> v;
  int code = VORBIS_outofmem;
  for (size_t size = FirstArena; !v && code == VORBIS_outofmem && size <= MaxArena; size *= 4) {
    arena.assign(size, 0);
    stb_vorbis_alloc alloc{arena.data(), int(arena.size())};
    v.reset(stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   int(bytes.size()), &code, &alloc));
  }
  if (!v) {
    error = VorbisError(code);
    return false;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.channels < 1 || info.channels > 2) {
    error = "unsupported channel count " + std::to_string(info.channels);
    return false;
  }
  if (info.sample_rate == 0 || info.sample_rate > unsigned(INT_MAX)) {
    error = "bad sample rate " + std::to_string(info.sample_rate);
    return false;
  }
  std::vector<int16_t> samples;
  for (;;) {
    int channels = 0;
    float** data = nullptr;
    int frames = stb_vorbis_get_frame_float(v.get(), &channels, &data);
    if (frames <= 0) break;
    for (int f = 0; f < frames; ++f)
      for (int c = 0; c < info.channels; ++c) samples.push_back(ToInt16(data[c][f]));
    if (samples.size() / size_t(info.channels) > MaxFrames) {
      error = "longer than " + std::to_string(MaxFrames / 48000 / 60) + " minutes";
      return false;
    }
  }
  if (int e = stb_vorbis_get_error(v.get()); e != VORBIS__no_error) {
    error = VorbisError(e);
    return false;
  }
  out.channels = info.channels;
  out.sampleRate = int(info.sample_rate);
  out.samples = std::move(samples);
  return true;
}

}  // namespace eng
