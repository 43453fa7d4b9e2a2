#pragma once
// Writes a synthesised buffer as an Ogg Vorbis file (mono, 44.1 kHz): a tenth of the WAV's
// size, decoded by the engine on both builds.
#include <string>

#include "synth.h"

namespace sound_gen {

// `quality` is the encoder's, -0.1 (smallest) to 1. Coding moves peaks (a noise burst comes
// back louder, over full scale for the crash), so the file is decoded again and, where its
// peak rose above the buffer's, encoded anew a little quieter: the buffer's peak is the
// loudest sample the game hears. False when the file cannot be written or decodes wrongly.
bool WriteOgg(const std::string& path, Buffer b, float quality);

}  // namespace sound_gen
