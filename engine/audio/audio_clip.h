#pragma once
// A sound: 16-bit PCM, mono or stereo. Clips are loaded by resource name from the package's
// sounds folder ("countdown/count5" is sounds/countdown/count5.ogg) and shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // interleaved

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  // Seconds at pitch 1.
  float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0; }

  // The clip of that resource name, loaded once; nullptr (with a warning) when the name is
  // not a plain relative name or the file is missing or broken.
  static std::shared_ptr<AudioClip> Load(const std::string& name);
  // Reads a sound file (Ogg Vorbis or WAV) at a path.
  static std::shared_ptr<AudioClip> FromFile(const std::string& path, const std::string& name);
  // True for names made of letters, digits, '_', '-', '.' and '/' separated parts, none of
  // them empty, "." or "..".
  static bool IsValidName(const std::string& name);
  // Forgets the loaded clips (tests, a changed package folder).
  static void ClearCache();
};

}  // namespace eng
