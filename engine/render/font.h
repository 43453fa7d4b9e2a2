#pragma once
// A TrueType font (stb_truetype): measures strings and lays them out into textured quads.
// Glyphs are rasterised on first use into one glyph atlas texture per pixel size, so the
// UI and the renderer's 3D text share the same pages. Layout coordinates have y up.
//
// Atlas pages can grow when new glyphs arrive; a layout's uvs are valid for the page's
// current `version`. Lay out again when `TextLayout::texture->version` changed.
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

struct FontInfoHolder;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutSettings {
  float size = 32;      // em size in layout units
  float pixelSize = 0;  // raster size in pixels; 0 means `size`
  glm::vec2 boxMin{0};  // the box the text is aligned in (y up); an empty box aligns
  glm::vec2 boxMax{0};  //   around its point
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = false;  // break lines at spaces to fit the box width
  float lineSpacing = 1;
};

// One glyph: corners in layout units, uvs at those corners (v = 0 is the texture's top row).
struct GlyphQuad {
  glm::vec2 min, max;
  glm::vec2 uvMin, uvMax;
  char32_t codepoint = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  TexturePtr texture;  // the glyph page the uvs point into
  glm::vec2 size{0};   // width of the widest line, height of the block of lines
  int lineCount = 0;
};

class Font {
public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The font in a file, or nullptr (logged) when it cannot be read or parsed.
  static std::shared_ptr<Font> LoadFile(const std::string& path);
  // DejaVuSans.ttf in the package folder, loaded once; nullptr (logged once) when missing.
  static std::shared_ptr<Font> Default();
  // DejaVuSans-Bold.ttf in the package folder, loaded once; the default font (logged once)
  // when it is missing, so a bold text still shows.
  static std::shared_ptr<Font> Bold();

  // Vertical metrics at an em size, in the same units.
  float Ascent(float size) const;
  float Descent(float size) const;  // below the baseline, negative
  float LineHeight(float size) const;

  // Width of the widest line and height of the lines, wrapped at wrapWidth when above 0.
  glm::vec2 Measure(std::string_view utf8, float size, float wrapWidth = 0) const;
  TextLayout Layout(std::string_view utf8, const TextLayoutSettings& settings);

  // The glyph page of a pixel size (sizes are rounded and clamped to 4..256 pixels).
  TexturePtr Page(float pixelSize);
  static int PagePixelSize(float pixelSize);

private:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the page, pixels
    int x0 = 0, y0 = 0;              // bitmap box offset from the pen, y down
  };
  struct PageData {
    int pixelSize = 0;
    float scale = 0;
    TexturePtr texture;
    int penX = 1, penY = 1, rowHeight = 0;
    std::map<char32_t, Glyph> glyphs;
    int restarts = 0;
  };
  struct Line {
    size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
    float width = 0;
  };

  Font() = default;
  static std::u32string Decode(std::string_view utf8);
  std::vector<Line> BreakLines(const std::u32string& cps, float scale, float wrapWidth) const;
  float Advance(char32_t cp, char32_t next, float scale) const;
  PageData& PageFor(int pixelSize);
  const Glyph& GlyphFor(PageData& page, char32_t cp);
  void GrowPage(PageData& page);

  std::vector<unsigned char> data_;
  std::unique_ptr<FontInfoHolder> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::map<int, PageData> pages_;
};

}  // namespace eng
