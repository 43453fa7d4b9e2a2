// Draws the UI sprites and packs them into one atlas: <out>/ui_atlas.png and
// <out>/ui_atlas.json (sprite name -> pixel rectangle from the top-left, nine-slice border).
// Usage: atlas_gen <output folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "sprites.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace {

constexpr int AtlasWidth = 1024;
constexpr int Gap = 4;  // transparent pixels between sprites so filtering never bleeds

struct Placed {
  // Points into the defs vector in main, which must not grow or move while placements are in use.
  // The address also serves to find a sprite's place again.
  const atlas::SpriteDef* def;
  int x = 0, y = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: atlas_gen <output folder>\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  auto defs = atlas::AllSprites();
  std::vector<Placed> placed;
  for (auto& d : defs) placed.push_back({&d});
  // Shelf packing, tallest first.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.def->height > b.def->height; });
  // x and y are the next free corner; shelf is the tallest sprite in the current row. The stable
  // sort keeps equal heights in list order, so the layout repeats from run to run.
  int x = Gap, y = Gap, shelf = 0;
  for (auto& p : placed) {
    // A row starts anew when the sprite and its right gap do not fit. The first row holds widths
    // 192, 136, 160, 160, 128 and 128, which brings x to 932; another 128 would need 1064, so y
    // moves to 4 + 192 + 4 = 200.
    if (x + p.def->width + Gap > AtlasWidth) {
      x = Gap;
      y += shelf + Gap;
      shelf = 0;
    }
    p.x = x;
    p.y = y;
    x += p.def->width + Gap;
    shelf = std::max(shelf, p.def->height);
  }
  int height = 1;
  while (height < y + shelf + Gap) height *= 2;

  std::vector<unsigned char> image(size_t(AtlasWidth) * height * 4, 0);
  nlohmann::ordered_json index;
  index["width"] = AtlasWidth;
  index["height"] = height;
  auto& sprites = index["sprites"] = nlohmann::ordered_json::object();
  // Drawn in list order, not packing order, so the ordered JSON lists sprites as AllSprites does.
  // Each place is found again by address.
  for (auto& d : defs) {
    auto it =
        std::find_if(placed.begin(), placed.end(), [&](const Placed& p) { return p.def == &d; });
    atlas::Canvas canvas(d.width, d.height);
    d.draw(canvas);
    auto bytes = canvas.Bytes();
    for (int row = 0; row < d.height; ++row)
      std::copy_n(bytes.begin() + size_t(row) * d.width * 4, d.width * 4,
                  image.begin() + (size_t(it->y + row) * AtlasWidth + it->x) * 4);
    nlohmann::ordered_json r = {{"x", it->x}, {"y", it->y}, {"w", d.width}, {"h", d.height}};
    // Written only when some side is non-zero, so a reader has to take a missing border as none.
    if (d.border != atlas::vec4(0)) r["border"] = {d.border.x, d.border.y, d.border.z, d.border.w};
    sprites[d.name] = r;
  }

  // Written under temporary names and renamed, so a build never sees half an atlas.
  auto png = out / "ui_atlas.png", json = out / "ui_atlas.json";
  auto pngTmp = out / "ui_atlas.png.tmp", jsonTmp = out / "ui_atlas.json.tmp";
  if (!stbi_write_png(pngTmp.c_str(), AtlasWidth, height, 4, image.data(), AtlasWidth * 4)) {
    std::fprintf(stderr, "atlas_gen: cannot write %s\n", pngTmp.c_str());
    return 1;
  }
  {
    // The inner scope closes the file before it is renamed.
    std::ofstream f(jsonTmp);
    f << index.dump(1) << "\n";
    if (!f) {
      std::fprintf(stderr, "atlas_gen: cannot write %s\n", jsonTmp.c_str());
      return 1;
    }
  }
  std::filesystem::rename(pngTmp, png, ec);
  // Skipped if the image could not be renamed, so ec still holds the first error.
  if (!ec) std::filesystem::rename(jsonTmp, json, ec);
  if (ec) {
    std::fprintf(stderr, "atlas_gen: %s\n", ec.message().c_str());
    return 1;
  }
  std::printf("atlas_gen: %zu sprites in %dx%d\n", defs.size(), AtlasWidth, height);
  return 0;
}
