#pragma once
// Reads an Ogg Vorbis file, mono or stereo, into 16-bit PCM (decoded with stb_vorbis).
#include <string>

#include "engine/audio/pcm_data.h"

namespace eng {

// False, with the reason in `error`, when the bytes are not one whole Vorbis stream: a file
// cut short, a page whose checksum does not match, a page missing or a broken packet.
bool ParseOgg(const std::string& bytes, PcmData& out, std::string& error);

}  // namespace eng
