/*
 * Loads sounds by resource name and shares them through one process-wide map. Load looks in the
 * map first, then checks the name, builds a path under the package's sounds folder and hands it to
 * FromFile, which decodes the file and moves its samples into a new clip. Failures give a null
 * pointer and a warning.
 */
#include "engine/audio/audio_clip.h"

#include <map>

#include "engine/audio/sound_file.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"

namespace eng {
namespace {

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

}  // namespace

bool AudioClip::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  size_t start = 0;
  // The bound includes name.size() so that a trailing slash is caught: for "a/" start becomes 2,
  // equal to the size, and one more pass finds an empty part.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string part =
        name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!NameChar(c)) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, const std::string& name) {
  PcmData pcm;
  std::string error;
  if (!ReadSound(path, pcm, error)) {
    log::Warn("Audio> cannot read '" + path + "': " + error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = pcm.channels;
  clip->sampleRate = pcm.sampleRate;
  clip->samples = std::move(pcm.samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
  auto it = Cache().find(name);
  if (it != Cache().end()) return it->second;
  if (!IsValidName(name)) {
    log::Warn("Audio> bad clip name '" + name +
              "': use a relative name such as \"countdown/count5\"");
    return nullptr;
  }
  auto clip = FromFile(Folders::PackageDir() + "sounds/" + name + ".ogg", name);
  // Only found clips are kept, so a file that appears later is still found.
  if (clip) Cache()[name] = clip;
  return clip;
}

// Clips still held elsewhere stay alive; the next Load of such a name builds a separate object.
void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace eng
