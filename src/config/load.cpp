/*
 * Splits a composite name at "#" and looks the sprite up in an atlas, which is either found by the
 * first part or handed in by the caller.
 */
#include "src/config/load.h"

#include <vector>

#include "engine/log/log.h"

namespace {

// Gives at least one part: "a#b" yields "a" and "b", "a#" yields "a" and an empty text.
std::vector<std::string> SplitHash(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = name.find('#', start);
    parts.push_back(name.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

eng::SpritePtr Load::Sprite(const std::string& name) {
  std::vector<std::string> parts = SplitHash(name);
  // Parts after the second are ignored.
  if (parts.size() < 2) {
    auto atlas = eng::SpriteAtlas::Find(name);
    return atlas ? atlas->GetSprite(name) : nullptr;
  }
  auto atlas = eng::SpriteAtlas::Find(parts[0]);
  return atlas ? atlas->GetSprite(parts[1]) : nullptr;
}

eng::SpritePtr Load::SpriteFromAtlas(const std::string& name, const eng::SpriteAtlas& atlas) {
  std::vector<std::string> parts = SplitHash(name);
  if (parts.size() < 2) {
    eng::log::Error("SpriteFromAtlas> string [#] split expected");
    return nullptr;
  }
  return atlas.GetSprite(parts[1]);
}
