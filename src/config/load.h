#pragma once
// Sprites found by a composite name "atlas#sprite".
#include <memory>
#include <string>

#include "engine/ui/sprite_atlas.h"

class Load {
public:
  // With a "#": the sprite of that package atlas; without: a packaged sprite resource of
  // that name (the atlas of the same name's sprite of the same name). nullptr when absent.
  static eng::SpritePtr Sprite(const std::string& name);
  // The sprite of `atlas` named by the part after "#"; a name without "#" logs
  // "SpriteFromAtlas> string [#] split expected" and answers nullptr.
  static eng::SpritePtr SpriteFromAtlas(const std::string& name, const eng::SpriteAtlas& atlas);
};
