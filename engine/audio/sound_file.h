#pragma once
// A sound file of either kind the engine reads: Ogg Vorbis (what the game ships) or WAV.
// The kind is told by the file's first bytes, or else by its extension.
#include <string>

#include "engine/audio/pcm_data.h"

namespace eng {

// False, with the reason in `error`, when the file is missing, unreadable or broken.
bool ReadSound(const std::string& path, PcmData& out, std::string& error);
// The same for a file's bytes; `path` only names the file for its extension.
bool ParseSound(const std::string& bytes, const std::string& path, PcmData& out,
                std::string& error);

}  // namespace eng
