#pragma once
// Sprite atlases: one PNG with a JSON index of named rectangles, made at build time by
// tools/atlas_gen. A sprite is found by its composite name "atlas#sprite" ("ui_atlas#coin");
// an unknown name answers nullptr and logs one warning.
//
// Index format: {"width": W, "height": H, "sprites": {"coin": {"x":..,"y":..,"w":..,"h":..,
// "border": [left, bottom, right, top]}}}; x and y count from the image's top-left pixel,
// "border" (optional) is the nine-slice margin in pixels.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

struct Sprite {
  std::string name;
  TexturePtr texture;
  glm::vec2 uvMin{0, 1};  // at the bottom-left corner (v = 0 is the texture's top row)
  glm::vec2 uvMax{1, 0};  // at the top-right corner
  glm::vec2 size{0};      // pixels, which are reference-canvas units in the UI
  glm::vec4 border{0};    // nine-slice margins in pixels: left, bottom, right, top
};
using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteAtlas {
public:
  // Reads dir/name.png and dir/name.json; nullptr (logged) when either is unusable.
  static std::shared_ptr<SpriteAtlas> Load(const std::string& dir, const std::string& name);
  // An atlas of the package folder by name, loaded once and kept.
  static std::shared_ptr<SpriteAtlas> Find(const std::string& name);
  // Whether Load decodes the pictures (it does unless told). A run that draws nothing turns
  // it off: the sprites keep their rectangles, the size comes from the PNG's header, and the
  // texture holds no pixels.
  static void SetDecodePixels(bool decode);

  const std::string& name() const { return name_; }
  const TexturePtr& texture() const { return texture_; }
  // nullptr when the atlas has no sprite of that name.
  SpritePtr GetSprite(const std::string& spriteName) const;
  std::vector<std::string> SpriteNames() const;

private:
  std::string name_;
  TexturePtr texture_;
  std::map<std::string, SpritePtr> sprites_;
};

// "atlas#sprite" from the package folder's atlases. Unknown atlas or sprite, or a name
// without "#": nullptr, and one warning per distinct name.
SpritePtr FindSprite(const std::string& compositeName);
// Forgets the loaded atlases and the warned names (tests, a changed package folder).
void ClearSpriteAtlasCache();

}  // namespace eng
