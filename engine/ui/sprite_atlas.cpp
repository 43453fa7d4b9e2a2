/*
 * Turns a PNG and its JSON index into an atlas of shared, read-only sprites, and finds sprites by
 * composite name. FindSprite splits the name and asks SpriteAtlas::Find, which calls Load on the
 * first request and answers from a process-wide cache after that. Failures are cached too, and
 * missing names are remembered so that each is logged once; ClearSpriteAtlasCache resets both.
 */
#include "engine/ui/sprite_atlas.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"

// Static so that another module of the program may build stb_image too.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace eng {
namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;  // nullptr: failed once
  std::set<std::string> warned;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

bool gDecodePixels = true;

bool ReadFile(const std::string& path, std::string& out) {
  // Binary mode matters for the PNG: text mode on Windows would translate bytes that look like
  // line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

// Bypasses the cache: a direct call reads both files again and returns a separate atlas. An
// unreadable file, picture or index fails the whole load, while a bad rectangle costs only its own
// sprite.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& dir, const std::string& name) {
  std::string base = dir;
  if (!base.empty() && base.back() != '/') base += '/';
  base += name;
  std::string png, index;
  if (!ReadFile(base + ".png", png) || !ReadFile(base + ".json", index)) {
    log::Error("SpriteAtlas> cannot read " + base + ".png and " + base + ".json");
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  auto bytes = reinterpret_cast<const unsigned char*>(png.data());
  unsigned char* pixels = nullptr;
  // Decoding forces four channels whatever the file holds, which the copy below relies on. With
  // decoding off only the size is read and pixels stays null.
  if (gDecodePixels ? !(pixels = stbi_load_from_memory(bytes, int(png.size()), &w, &h, &n, 4))
                    : !stbi_info_from_memory(bytes, int(png.size()), &w, &h, &n)) {
    log::Error("SpriteAtlas> " + base + ".png: " + stbi_failure_reason());
    return nullptr;
  }
  auto tex = std::make_shared<Texture>();
  tex->width = w;
  tex->height = h;
  // Widening w first keeps the byte count from overflowing int on a large picture.
  if (pixels) tex->rgba.assign(pixels, pixels + size_t(w) * h * 4);
  stbi_image_free(pixels);

  Json j;
  try {
    j = ParseJson(index);
  } catch (const std::exception& e) {
    log::Error("SpriteAtlas> " + base + ".json: " + e.what());
    return nullptr;
  }
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
    log::Error("SpriteAtlas> " + base + ".json has no \"sprites\" object");
    return nullptr;
  }
  auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
  atlas->name_ = name;
  atlas->texture_ = tex;
  for (auto& item : j["sprites"].items()) {
    // Named references, not a structured binding: clang 14 cannot capture one in a lambda.
    const std::string& key = item.key();
    Json& r = item.value();
    // Gives -1 for a missing or non-numeric field, and for an entry that is no object, so the
    // range check below rejects them all.
    auto num = [&](const char* k) {
      return r.is_object() && r.contains(k) && r[k].is_number() ? r[k].get<int>() : -1;
    };
    int x = num("x"), y = num("y"), sw = num("w"), sh = num("h");
    // A rectangle outside the picture would sample garbage: leave that sprite out.
    if (x < 0 || y < 0 || sw <= 0 || sh <= 0 || x + sw > w || y + sh > h) {
      log::Warn("SpriteAtlas> " + name + ": sprite '" + key + "' has no valid rectangle");
      continue;
    }
    auto s = std::make_shared<Sprite>();
    s->name = key;
    // Shared ownership: a sprite still held after the cache is cleared keeps its texture alive.
    s->texture = tex;
    s->size = {float(sw), float(sh)};
    // The index counts y downwards, so the bottom edge has the larger v. In a 100 x 200 picture, x
    // 10, y 20, w 30, h 40 gives uvMin (0.1, 0.3) and uvMax (0.4, 0.1).
    s->uvMin = {float(x) / w, float(y + sh) / h};
    s->uvMax = {float(x + sw) / w, float(y) / h};
    // A border that is not an array of four is ignored whole; within one, a non-number leaves its
    // side at 0 and a negative is raised to 0.
    if (r.contains("border") && r["border"].is_array() && r["border"].size() == 4) {
      for (int i = 0; i < 4; ++i)
        if (r["border"][i].is_number()) s->border[i] = std::max(0.0f, r["border"][i].get<float>());
    }
    atlas->sprites_[key] = std::move(s);
  }
  return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Find(const std::string& name) {
  Cache& c = TheCache();
  auto it = c.atlases.find(name);
  if (it != c.atlases.end()) return it->second;
  auto atlas = Load(Folders::PackageDir(), name);
  // A null result is stored as well, so a broken atlas is not read and logged again on every
  // lookup.
  c.atlases[name] = atlas;
  return atlas;
}

// Affects later loads only; atlases already cached stay as they were loaded.
void SpriteAtlas::SetDecodePixels(bool decode) { gDecodePixels = decode; }

SpritePtr SpriteAtlas::GetSprite(const std::string& spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : sprites_) out.push_back(k);
  return out;
}

SpritePtr FindSprite(const std::string& compositeName) {
  auto hash = compositeName.find('#');
  SpritePtr s;
  // The first '#' splits the name: "a#b#c" asks atlas "a" for "b#c". A leading '#' leaves no atlas
  // name and counts as not found.
  if (hash != std::string::npos && hash > 0) {
    if (auto atlas = SpriteAtlas::Find(compositeName.substr(0, hash)))
      s = atlas->GetSprite(compositeName.substr(hash + 1));
  }
  if (!s && TheCache().warned.insert(compositeName).second)
    log::Warn("SpriteAtlas> no sprite '" + compositeName + "' (expected \"atlas#sprite\")");
  return s;
}

void ClearSpriteAtlasCache() {
  TheCache().atlases.clear();
  TheCache().warned.clear();
}

}  // namespace eng
