// Our Ogg Vorbis reader: known tones come back at their rate, length and level, channel by
// channel; a file cut short or damaged is refused with its reason, never read as a shorter
// sound. The tones in data/ were made with SoX (`sox -n -r 22050 -c 1 tone_mono.ogg synth 0.25
// sine 440 vol 0.5`; the stereo one 440 Hz at 0.5 left, 1000 Hz at 0.125 right, 0.3 s, 48 kHz).
#include "engine/audio/ogg_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/sound_file.h"
#include "support/temp_dir.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(MONOWHEEL_SOURCE_DIR) + "/tests/engine/audio/data/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double Rms(const eng::PcmData& p, int channel) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = size_t(channel); i < p.samples.size(); i += size_t(p.channels), ++n)
    sum += double(p.samples[i]) * p.samples[i];
  return n ? std::sqrt(sum / double(n)) / 32768.0 : 0;
}

// Rising zero crossings over the length: the tone's frequency.
double Frequency(const eng::PcmData& p, int channel) {
  int rises = 0;
  size_t frames = p.samples.size() / size_t(p.channels);
  for (size_t f = 1; f < frames; ++f) {
    int16_t a = p.samples[(f - 1) * size_t(p.channels) + size_t(channel)];
    int16_t b = p.samples[f * size_t(p.channels) + size_t(channel)];
    if (a < 0 && b >= 0) ++rises;
  }
  return rises * double(p.sampleRate) / double(frames);
}

// Where each page starts, read from the pages' own sizes.
std::vector<size_t> PageStarts(const std::string& b) {
  std::vector<size_t> starts;
  for (size_t at = 0; at + 27 <= b.size();) {
    starts.push_back(at);
    size_t segments = uint8_t(b[at + 26]), size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += uint8_t(b[at + 27 + i]);
    at += size;
  }
  return starts;
}

// Changes one byte and writes a correct checksum into its page, so the change reaches the
// decoder.
std::string ChangedUnderAGoodChecksum(std::string b, size_t offset, char value) {
  b[offset] = value;
  std::vector<size_t> starts = PageStarts(b);
  size_t at = *(std::upper_bound(starts.begin(), starts.end(), offset) - 1);
  size_t next =
      at == starts.back() ? b.size() : *std::upper_bound(starts.begin(), starts.end(), at);
  for (int i = 22; i < 26; ++i) b[at + size_t(i)] = 0;
  uint32_t crc = 0;
  for (size_t i = at; i < next; ++i) {
    crc ^= uint32_t(uint8_t(b[i])) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) b[at + 22 + size_t(i)] = char(crc >> (8 * i));
  return b;
}

}  // namespace

TEST(OggReader, KnownTonesKeepRateLengthAndLevelPerChannel) {
  struct Case {
    const char* file;
    int rate, channels;
    size_t frames;
    std::vector<double> rms, hz;  // per channel
  };
  const Case cases[] = {
      {"tone_mono.ogg", 22050, 1, 5512, {0.5 / std::sqrt(2.0)}, {440}},
      {"tone_stereo.ogg",
       48000,
       2,
       14400,
       {0.5 / std::sqrt(2.0), 0.125 / std::sqrt(2.0)},
       {440, 1000}},
  };
  for (const Case& c : cases) {
    std::string bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    eng::PcmData pcm;
    std::string error;
    ASSERT_TRUE(eng::ParseOgg(bytes, pcm, error)) << c.file << ": " << error;
    EXPECT_EQ(pcm.sampleRate, c.rate) << c.file;
    ASSERT_EQ(pcm.channels, c.channels) << c.file;
    ASSERT_EQ(pcm.samples.size() % size_t(c.channels), 0u) << c.file;
    size_t frames = pcm.samples.size() / size_t(c.channels);
    EXPECT_LE(frames > c.frames ? frames - c.frames : c.frames - frames, 1u)
        << c.file << ": " << frames << " frames";
    for (int ch = 0; ch < c.channels; ++ch) {
      EXPECT_NEAR(Rms(pcm, ch), c.rms[size_t(ch)], c.rms[size_t(ch)] * 0.05)
          << c.file << " channel " << ch;
      EXPECT_NEAR(Frequency(pcm, ch), c.hz[size_t(ch)], c.hz[size_t(ch)] * 0.02)
          << c.file << " channel " << ch;
    }
  }
}

TEST(OggReader, CutOrDamagedFilesAreRefusedWithTheirReason) {
  const std::string good = Fixture("tone_stereo.ogg");
  std::vector<size_t> pages = PageStarts(good);
  ASSERT_GE(pages.size(), 3u);
  size_t last = pages.back();

  std::string flipped = good;
  flipped[last + (good.size() - last) / 2] ^= 0x10;
  std::string pageGone = good.substr(0, pages[1]) + good.substr(pages[2]);
  // Broken headers under correct checksums: only the decoder sees them. The broken codebook
  // once made stb_vorbis leak what it had set up on its own heap.
  size_t setup = good.find("\x05vorbis");
  ASSERT_NE(setup, std::string::npos);
  std::string badSignature = ChangedUnderAGoodChecksum(good, setup + 6, 'z');
  std::string badCodebook = ChangedUnderAGoodChecksum(good, setup + 2110, '-');
  // Comment lengths that run past their packet made stb_vorbis write out of its memory.
  size_t comments = good.find("\x03vorbis");
  ASSERT_NE(comments, std::string::npos);
  std::string vendorShort =
      ChangedUnderAGoodChecksum(good, comments + 7, char(good[comments + 7] - 1));
  std::string vendorHuge = good;
  for (size_t i = 7; i < 11; ++i)
    vendorHuge = ChangedUnderAGoodChecksum(vendorHuge, comments + i, '\xff');

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not an Ogg file"},
      {"not Ogg", "RIFF1234WAVEfmt ", "not an Ogg file"},
      {"cut in the first page", good.substr(0, 20), "cut short"},
      {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
      {"cut before the last page", good.substr(0, last), "no last page"},
      {"cut one byte short", good.substr(0, good.size() - 1), "cut short"},
      {"a flipped bit", flipped, "checksum"},
      {"a page missing", pageGone, "page 1 is missing"},
      {"a second stream after the end", good + good, "more than one stream"},
      {"a broken setup header", badSignature, "not a valid Vorbis stream"},
      {"a broken codebook", badCodebook, "not a valid Vorbis stream"},
      {"comments misread from a short vendor length", vendorShort, "broken comment header"},
      {"a vendor length past the end", vendorHuge, "broken comment header"},
  };
  for (const Case& c : cases) {
    eng::PcmData pcm;
    std::string error;
    EXPECT_FALSE(eng::ParseOgg(c.bytes, pcm, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": \"" << error << "\"";
    EXPECT_TRUE(pcm.samples.empty()) << c.name;
  }
}

// The kind is told by the first bytes, so a misnamed file still reads; only bytes of neither
// kind fall back to the extension, for the reason the reader of that kind gives.
TEST(SoundFile, FirstBytesPickTheReaderBeforeTheExtension) {
  std::string ogg = Fixture("tone_mono.ogg");
  std::string wav =
      std::string("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24) +
      std::string("\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\x04\0\0\0\x07\0\x09\0", 24);
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int rate;
    const char* reason;
  };
  const Case cases[] = {
      {"a.ogg", ogg, true, 22050, ""},
      {"a.wav", ogg, true, 22050, ""},
      {"b.ogg", wav, true, 44100, ""},
      {"b.wav", wav, true, 44100, ""},
      {"c.ogg", "junk", false, 0, "not an Ogg file"},
      {"c.wav", "junk", false, 0, "not a RIFF/WAVE file"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    dir.Write(c.name, c.bytes);
    eng::PcmData pcm;
    std::string error;
    EXPECT_EQ(eng::ReadSound(dir / c.name, pcm, error), c.ok) << c.name << ": " << error;
    if (c.ok) {
      EXPECT_EQ(pcm.sampleRate, c.rate) << c.name;
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": \"" << error << "\"";
  }
}

// Audio packets broken under correct checksums cannot be told from sound: they decode, to
// the stream's length, their wild values clamped to full scale. Found by fuzzing: stb_vorbis's
// own conversion to 16 bits overflowed on them (the sanitizer lane reports it).
TEST(OggReader, AudioBrokenUnderGoodChecksumsComesBackClamped) {
  const std::string good = Fixture("tone_stereo.ogg");
  size_t setup = good.find("\x05vorbis");
  ASSERT_NE(setup, std::string::npos);
  std::vector<size_t> pages = PageStarts(good);
  ASSERT_EQ(pages.size(), 3u);
  std::string broken = good;
  const std::pair<size_t, char> changes[] = {{setup + 3079, '\x31'},
                                             {setup + 3972, '\x31'},
                                             {pages[2] + 913, '\x9e'},
                                             {pages[2] + 914, '\x1b'}};
  for (auto [at, value] : changes) broken = ChangedUnderAGoodChecksum(broken, at, value);
  eng::PcmData pcm;
  std::string error;
  ASSERT_TRUE(eng::ParseOgg(broken, pcm, error)) << error;
  EXPECT_EQ(pcm.samples.size(), 14400u * 2);
  int peak = 0;
  for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_EQ(peak, 32767);
}
