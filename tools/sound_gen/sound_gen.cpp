// Writes every sound of the game into <package>/sounds/ as 44.1 kHz 16-bit mono WAV files.
// Usage: sound_gen <sounds folder>
#include <cstdio>
#include <filesystem>

#include "sounds.h"

namespace sound_gen {

std::vector<SoundDef> EffectSounds();
std::vector<SoundDef> MusicSounds();

const std::vector<SoundDef>& AllSounds() {
  static const std::vector<SoundDef> all = [] {
    std::vector<SoundDef> v = EffectSounds();
    for (auto& m : MusicSounds()) v.push_back(std::move(m));
    return v;
  }();
  return all;
}

}  // namespace sound_gen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_gen <sounds folder>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path root = argv[1];
  size_t bytes = 0;
  for (const auto& def : sound_gen::AllSounds()) {
    fs::path file = root / (def.name + ".wav");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    sound_gen::Buffer b = def.make();
    // Written beside the target and renamed, so a reader never sees half a file.
    fs::path tmp = file;
    tmp += ".tmp";
    if (!sound_gen::WriteWav(tmp.string(), b)) {
      std::fprintf(stderr, "sound_gen: cannot write %s\n", tmp.string().c_str());
      return 1;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
      std::fprintf(stderr, "sound_gen: cannot write %s: %s\n", file.string().c_str(),
                   ec.message().c_str());
      return 1;
    }
    bytes += b.s.size() * 2 + 44;
  }
  std::printf("sound_gen: %zu sounds, %.1f MB\n", sound_gen::AllSounds().size(), bytes / 1e6);
  return 0;
}
