// Writes every sound of the game into <package>/sounds/ as 44.1 kHz mono Ogg Vorbis files.
// Usage: sound_gen <sounds folder> [quality]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ogg_writer.h"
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
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: sound_gen <sounds folder> [quality]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path root = argv[1];
  // 0.3 (about 80 kbit/s for our mono tones, a ninth of the WAV): below it the coder's noise
  // fills the gaps between the tones' harmonics, and a loop's first sample comes back as a
  // tick over the level a start may jump by.
  float quality = argc == 3 ? std::strtof(argv[2], nullptr) : 0.3f;
  size_t bytes = 0;
  for (const auto& def : sound_gen::AllSounds()) {
    fs::path file = root / (def.name + ".ogg");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The WAV an older build wrote would still be copied into the package.
    fs::remove(fs::path(file).replace_extension(".wav"), ec);
    sound_gen::Buffer b = def.make();
    // Written beside the target and renamed, so a reader never sees half a file.
    fs::path tmp = file;
    tmp += ".tmp";
    if (!sound_gen::WriteOgg(tmp.string(), b, quality)) {
      std::fprintf(stderr, "sound_gen: cannot write %s\n", tmp.string().c_str());
      return 1;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
      std::fprintf(stderr, "sound_gen: cannot write %s: %s\n", file.string().c_str(),
                   ec.message().c_str());
      return 1;
    }
    bytes += size_t(fs::file_size(file, ec));
  }
  std::printf("sound_gen: %zu sounds, %.0f kB at quality %.2f\n", sound_gen::AllSounds().size(),
              double(bytes) / 1e3, double(quality));
  return 0;
}
