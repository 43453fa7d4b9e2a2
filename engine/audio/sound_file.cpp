/*
 * Reads the file's bytes into memory and passes them to the Ogg or WAV parser, whose verdict and
 * error text go back unchanged.
 */
#include "engine/audio/sound_file.h"

#include <fstream>
#include <iterator>

#include "engine/audio/ogg_reader.h"
#include "engine/audio/wav_reader.h"

namespace eng {
namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ParseSound(const std::string& bytes, const std::string& path, PcmData& out,
                std::string& error) {
  // compare clips its length, so input shorter than four bytes, even empty, just fails both tests.
  if (bytes.compare(0, 4, "OggS") == 0) return ParseOgg(bytes, out, error);
  if (bytes.compare(0, 4, "RIFF") == 0) return ParseWav(bytes, out, error);
  if (EndsWith(path, ".ogg")) return ParseOgg(bytes, out, error);
  // ParseWav wants "RIFF" too, so whatever gets this far is refused with its error.
  return ParseWav(bytes, out, error);
}

bool ReadSound(const std::string& path, PcmData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read the file";
    return false;
  }
  return ParseSound(bytes, path, out, error);
}

}  // namespace eng
