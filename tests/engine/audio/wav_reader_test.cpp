// Our RIFF/WAVE reader: the sample formats it takes, how each becomes 16 bits, and the files
// it refuses with a reason.
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/sound_file.h"
#include "support/temp_dir.h"

namespace {

// Writes the low bytes of v, least significant first, whatever the host's byte order, and drops
// the bits above them: Le(0x123456, 3) gives 56 34 12.
std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
  return out;
}

// A declared size of 0 means the body's real size; any other value is written as it stands, so a
// case can promise more data than follows. The pad byte after an odd body is not counted: "abc" is
// declared as 3 bytes but takes 4.
std::string Chunk(const std::string& id, const std::string& body, size_t declared = 0) {
  std::string c = id + Le(uint32_t(declared ? declared : body.size()), 4) + body;
  if (body.size() % 2) c += '\0';
  return c;
}

std::string Fmt(uint16_t format, int channels, int rate, int bits) {
  // Whole-number division: 16-bit stereo gives 4 bytes a frame, while 4-bit mono gives 0 and
  // 12-bit mono gives 1. Those last two headers serve only in refusal cases.
  int block = channels * bits / 8;
  return Le(format, 2) + Le(uint32_t(channels), 2) + Le(uint32_t(rate), 4) +
         Le(uint32_t(rate * block), 4) + Le(uint32_t(block), 2) + Le(uint32_t(bits), 2);
}

// The extensible header: the base fields, 22 bytes of extension, the sub-format GUID.
std::string FmtExtensible(uint16_t subFormat, int channels, int rate, int bits) {
  // The tag 0xFFFE says that the real format stands in the first two bytes of the GUID, which is
  // why subFormat is written just before its other 14. The explicit length is needed because the
  // literal begins with zero bytes.
  return Fmt(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(uint32_t(bits), 2) + Le(0, 4) +
         Le(subFormat, 2) +
         std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

std::string Riff(const std::string& chunks) {
  // The RIFF size leaves out its own 8-byte header but counts the four bytes of "WAVE".
  return "RIFF" + Le(uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks;
}

std::string Floats(const std::vector<float>& v) {
  std::string out(v.size() * 4, '\0');
  // The floats keep the host's byte order, so this makes a valid little-endian body only on a
  // little-endian machine.
  std::memcpy(out.data(), v.data(), out.size());
  return out;
}

}  // namespace

TEST(WavReader, EachSampleFormatBecomes16Bits) {
  struct Case {
    const char* name;
    std::string file;
    int channels;
    int rate;
    std::vector<int16_t> samples;
  };
  // Expected values worth tracing: 8-bit samples are centred on 0x80, so 0xff becomes 127 * 256 =
  // 32512 and 0 becomes -32768. The 24-bit 0x123456 loses its low byte, and 0xffffff must keep its
  // sign to give -1. In the cut chunk 400 bytes are declared but 6 are there; a stereo frame takes
  // 4, so the lone third sample is dropped.
  const Case cases[] = {
      {"16-bit mono",
       Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)) +
            Chunk("data", Le(0, 2) + Le(1000, 2) + Le(0x8000, 2) + Le(0x7fff, 2))),
       1,
       22050,
       {0, 1000, -32768, 32767}},
      {"8-bit unsigned",
       Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", std::string("\x80\xff\x00", 3))),
       1,
       8000,
       {0, 32512, -32768}},
      {"24-bit keeps its top 16 bits",
       Riff(Chunk("fmt ", Fmt(1, 1, 44100, 24)) + Chunk("data", Le(0x123456, 3) + Le(0xffffff, 3))),
       1,
       44100,
       {0x1234, -1}},
      {"32-bit integer",
       Riff(Chunk("fmt ", Fmt(1, 1, 44100, 32)) + Chunk("data", Le(0x7fff0000, 4))),
       1,
       44100,
       {32767}},
      {"32-bit float is scaled and clipped",
       Riff(Chunk("fmt ", Fmt(3, 1, 48000, 32)) +
            Chunk("data", Floats({0.5f, -0.5f, 1.5f, -1.0f}))),
       1,
       48000,
       {16383, -16383, 32767, -32768}},
      {"stereo stays interleaved",
       Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) +
            Chunk("data", Le(1, 2) + Le(2, 2) + Le(3, 2) + Le(4, 2))),
       2,
       44100,
       {1, 2, 3, 4}},
      {"extensible PCM",
       Riff(Chunk("fmt ", FmtExtensible(1, 1, 44100, 16)) + Chunk("data", Le(7, 2))),
       1,
       44100,
       {7}},
      {"other chunks first, one of odd length",
       Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("fact", Le(1, 4)) +
            Chunk("data", Le(5, 2))),
       1,
       44100,
       {5}},
      {"a data chunk cut short keeps its whole frames",
       Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) +
            Chunk("data", Le(1, 2) + Le(2, 2) + Le(3, 2), 400)),
       2,
       44100,
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::PcmData pcm;
    std::string error;
    // The assertion leaves the whole test at the first file refused, so the later cases do not
    // run; the comparisons below let the loop go on.
    ASSERT_TRUE(eng::ParseWav(c.file, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.sampleRate, c.rate);
    EXPECT_EQ(pcm.samples, c.samples);
  }
}

TEST(WavReader, RefusesWhatItCannotReadAndSaysWhy) {
  struct Case {
    const char* name;
    std::string file;
    const char* why;
  };
  // Each header case breaks one thing and gives the rest plausible values, so the expected reason
  // can be tied to that field. The "OggS" case is padded to 44 bytes, the size of a plain WAV
  // header, so that it is not merely a very short input.
  const Case cases[] = {
      {"not RIFF", "OggS" + std::string(40, '\0'), "not a RIFF/WAVE file"},
      {"empty", "", "not a RIFF/WAVE file"},
      {"no format", Riff(Chunk("data", Le(0, 2))), "no format chunk"},
      {"no data", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16))), "no data chunk"},
      {"ADPCM", Riff(Chunk("fmt ", Fmt(2, 1, 44100, 4)) + Chunk("data", "ab")),
       "unsupported sample format 2"},
      {"12-bit", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 12)) + Chunk("data", "ab")),
       "unsupported sample format 1 of 12 bits"},
      {"three channels", Riff(Chunk("fmt ", Fmt(1, 3, 44100, 16)) + Chunk("data", "abcdef")),
       "unsupported channel count 3"},
      {"no sample rate", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + Chunk("data", "ab")),
       "bad sample rate 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::PcmData pcm;
    std::string error;
    EXPECT_FALSE(eng::ParseWav(c.file, pcm, error));
    // Only a part of the message has to match: the ADPCM case names the format and leaves open
    // whatever follows it.
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(WavReader, ReadsAFileAndNamesAMissingOne) {
  testsupport::TempDir dir;
  dir.Write("a.wav", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", Le(9, 2))));
  eng::PcmData pcm;
  std::string error;
  ASSERT_TRUE(eng::ReadSound(dir / "a.wav", pcm, error)) << error;
  EXPECT_EQ(pcm.samples, std::vector<int16_t>{9});
  // pcm and error are used again after a successful read, so the exact comparison below also shows
  // that the failure sets its own message.
  EXPECT_FALSE(eng::ReadSound(dir / "missing.wav", pcm, error));
  EXPECT_EQ(error, "cannot open the file");
}
