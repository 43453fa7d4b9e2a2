#pragma once
// Reads a RIFF/WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples, mono
// or stereo, into 16-bit PCM: integers keep their top 16 bits, floats are scaled and clipped.
#include <string>

#include "engine/audio/pcm_data.h"

namespace eng {

// False, with the reason in `error`, when the bytes are not a WAV of that kind. Files are read
// through sound_file.h.
bool ParseWav(const std::string& bytes, PcmData& out, std::string& error);

}  // namespace eng
