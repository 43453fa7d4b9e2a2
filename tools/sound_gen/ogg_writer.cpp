#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace sound_gen {
namespace {

// libvorbis's C state, cleared in the reverse order of its set-up.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool ready = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (ready) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool WritePage(std::FILE* f, const ogg_page& page) {
  return std::fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
         std::fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}

// The peak of a file as it decodes (1 is full scale) and its length in samples.
bool DecodedPeak(const std::string& path, float& peak, size_t& samples) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  peak = 0;
  samples = 0;
  bool ok = true;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      break;
    }
    for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(pcm[0][i]));
    samples += size_t(n);
  }
  ov_clear(&vf);
  return ok;
}

bool Encode(const std::string& path, const Buffer& b, float quality) {
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, 1, Rate, quality) != 0) return false;
  vorbis_comment_add_tag(&e.comment, "ENCODER", "monowheel sound_gen");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  // A fixed serial number: the same sounds give the same bytes on every build.
  ogg_stream_init(&e.stream, 0x4d574831);
  e.ready = true;

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool ok = true;
  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &id);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  // The headers end a page of their own, so the audio starts on a fresh one.
  ogg_page page;
  while (ogg_stream_flush(&e.stream, &page)) ok = ok && WritePage(file.get(), page);

  constexpr size_t Chunk = 4096;
  for (size_t at = 0;; at += Chunk) {
    size_t n = at < b.s.size() ? std::min(Chunk, b.s.size() - at) : 0;
    if (n > 0) {
      float** in = vorbis_analysis_buffer(&e.dsp, int(n));
      for (size_t i = 0; i < n; ++i) in[0][i] = std::clamp(b.s[at + i], -1.0f, 1.0f);
    }
    // Zero samples mark the end of the stream.
    vorbis_analysis_wrote(&e.dsp, int(n));
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
      vorbis_analysis(&e.block, nullptr);
      vorbis_bitrate_addblock(&e.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
        ogg_stream_packetin(&e.stream, &packet);
        while (ogg_stream_pageout(&e.stream, &page)) ok = ok && WritePage(file.get(), page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&e.stream, &page)) ok = ok && WritePage(file.get(), page);
  return std::fclose(file.release()) == 0 && ok;
}

}  // namespace

bool WriteOgg(const std::string& path, Buffer b, float quality) {
  float want = 0;
  for (float v : b.s) want = std::max(want, std::fabs(v));
  const Buffer source = b;
  auto encodeAt = [&](float gain, float& peak) {
    for (size_t i = 0; i < b.s.size(); ++i) b.s[i] = source.s[i] * gain;
    size_t samples = 0;
    return Encode(path, b, quality) && DecodedPeak(path, peak, samples) && samples == b.s.size();
  };
  // The peak moves unevenly with the gain (the coder's noise differs each time), so a few
  // tries home in on the loudest one under the buffer's peak, never louder than the source.
  float gain = 1, best = 0, bestPeak = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    float peak = 0;
    if (!encodeAt(gain, peak)) return false;
    if (peak <= want && peak > bestPeak) best = gain, bestPeak = peak;
    if (peak <= want && (gain == 1 || peak >= want * 0.99f)) return true;
    gain = std::min(1.0f, gain * want * 0.997f / std::max(peak, 1e-6f));
  }
  float peak = 0;
  return best > 0 && encodeAt(best, peak) && peak <= want;
}

}  // namespace sound_gen
