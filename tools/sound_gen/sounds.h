#pragma once
// Every sound the game names, by resource name ("countdown/count5" becomes
// sounds/countdown/count5.ogg).
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace sound_gen {

struct SoundDef {
  std::string name;
  std::function<Buffer()> make;
};

const std::vector<SoundDef>& AllSounds();

}  // namespace sound_gen
