/*
 * Loads TrueType faces with stb_truetype, breaks text into lines and places each visible glyph as
 * a textured quad. Layout works in layout units but takes its pixels from a page, one texture per
 * whole pixel size, which GlyphFor fills row by row as characters are first needed. A full page
 * doubles in height up to a limit, then is emptied and begun again; Layout watches the restarts
 * count and starts over if that happens midway. Changes to an existing page's pixels raise the
 * texture's version. Measure and Layout share BreakLines, so they wrap alike.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "engine/render/utf8.h"

// Static so that another module of the program may build stb_truetype too.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace eng {

struct FontInfoHolder {
  stbtt_fontinfo info;
};

namespace {

constexpr int PageWidth = 1024;
// Doubling from here reaches MaxPageHeight exactly, in four steps: 512, 1024, 2048, 4096.
constexpr int FirstPageHeight = 256;
constexpr int MaxPageHeight = 4096;
// Empty pixels between glyphs keep texture filtering from picking up a neighbour's edge.
constexpr int Padding = 1;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

// Defined here because deleting info_ needs the complete FontInfoHolder.
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("Font> cannot open " + path);
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<FontInfoHolder>();
  // An empty file has no bytes to inspect, so it goes straight to the error below.
  int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  // stb keeps a pointer into data_ instead of copying it, so the bytes must stay unchanged and in
  // place while info_ is in use.
  if (offset < 0 || !stbtt_InitFont(&f->info_->info, f->data_.data(), offset)) {
    log::Error("Font> not a TrueType font: " + path);
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->info_->info, &f->ascent_, &f->descent_, &f->lineGap_);
  return f;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  // Kept apart from the pointer so that a failed load is not repeated, and logged again, on every
  // call.
  static bool tried = false;
  if (!tried) {
    tried = true;
    font = LoadFile(Folders::PackageDir() + "DejaVuSans.ttf");
  }
  return font;
}

std::shared_ptr<Font> Font::Bold() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    tried = true;
    font = LoadFile(Folders::PackageDir() + "DejaVuSans-Bold.ttf");
    if (!font) log::Warn("Font> no bold face; bold texts use the regular one");
  }
  // The fallback is chosen on each call and can itself be null when the regular face failed to
  // load.
  return font ? font : Default();
}

float Font::Ascent(float size) const {
  return ascent_ * stbtt_ScaleForMappingEmToPixels(&info_->info, size);
}
float Font::Descent(float size) const {
  return descent_ * stbtt_ScaleForMappingEmToPixels(&info_->info, size);
}
float Font::LineHeight(float size) const {
  // Descent is normally negative, below the baseline, so subtracting it adds to the height.
  return (ascent_ - descent_ + lineGap_) * stbtt_ScaleForMappingEmToPixels(&info_->info, size);
}

float Font::Advance(char32_t cp, char32_t next, float scale) const {
  // A tab is four spaces wide wherever it stands; there are no tab stops.
  if (cp == U'\t') return 4 * Advance(U' ', 0, scale);
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&info_->info, int(cp), &adv, &lsb);
  float a = adv * scale;
  // Kerning depends on the pair, so the caller passes the following character, or 0 at the end of
  // a line.
  if (next) a += stbtt_GetCodepointKernAdvance(&info_->info, int(cp), int(next)) * scale;
  return a;
}

// Returns index ranges into cps, each with its width less trailing spaces. Empty text gives one
// empty line and a final newline adds another, so the result is never empty and callers may use
// size() - 1.
std::vector<Font::Line> Font::BreakLines(const std::u32string& cps, float scale,
                                         float wrapWidth) const {
  std::vector<Line> lines;
  // Width of [begin, i) with trailing spaces left out.
  auto widthOf = [&](size_t b, size_t e) {
    while (e > b && IsSpace(cps[e - 1])) --e;
    float w = 0;
    for (size_t k = b; k < e; ++k) w += Advance(cps[k], k + 1 < e ? cps[k + 1] : 0, scale);
    return std::pair{e, w};
  };
  size_t begin = 0;
  size_t i = 0;
  float pen = 0;
  size_t lastSpace = std::string::npos;
  // Runs one step past the end so that the last line closes through the same branch as a newline.
  while (i <= cps.size()) {
    if (i == cps.size() || cps[i] == U'\n') {
      auto [e, w] = widthOf(begin, i);
      lines.push_back({begin, e, w});
      begin = i + 1;
      pen = 0;
      lastSpace = std::string::npos;
      ++i;
      continue;
    }
    char32_t c = cps[i];
    float adv = Advance(c, i + 1 < cps.size() ? cps[i + 1] : 0, scale);
    // Spaces may overhang the box, and i > begin puts at least one character on a line, so the
    // loop moves on however narrow the box. With 10 units per character and a width of 35, "ab
    // cde" overflows at c (30 + 10), cuts at the space and gives "ab" and "cde".
    if (wrapWidth > 0 && !IsSpace(c) && pen + adv > wrapWidth && i > begin) {
      // Break at the last space of the line; a word longer than the box breaks where it is.
      size_t cut = lastSpace != std::string::npos ? lastSpace : i;
      auto [e, w] = widthOf(begin, cut);
      lines.push_back({begin, e, w});
      begin = cut;
      while (begin < cps.size() && IsSpace(cps[begin])) ++begin;
      // Goes back to the start of the carried word, whose characters are measured again for the
      // new line.
      i = begin;
      pen = 0;
      lastSpace = std::string::npos;
      continue;
    }
    if (IsSpace(c)) lastSpace = i;
    pen += adv;
    ++i;
  }
  return lines;
}

std::u32string Font::Decode(std::string_view utf8) {
  std::u32string cps = DecodeUtf8(utf8);
  // Windows line ends become plain newlines, and no glyph is looked up for the carriage return.
  std::erase(cps, U'\r');
  return cps;
}

glm::vec2 Font::Measure(std::string_view utf8, float size, float wrapWidth) const {
  if (utf8.empty()) return {0, 0};
  float scale = stbtt_ScaleForMappingEmToPixels(&info_->info, size);
  auto lines = BreakLines(Decode(utf8), scale, wrapWidth);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  // Line gaps lie only between lines, so the last one counts just ascent to descent.
  float h = (lines.size() - 1) * LineHeight(size) + (ascent_ - descent_) * scale;
  return {w, h};
}

// Rounding lets close sizes share a page (23.6 and 24.2 both use 24), and the clamp bounds the
// number of pages.
int Font::PagePixelSize(float pixelSize) { return std::clamp(int(std::lround(pixelSize)), 4, 256); }

TexturePtr Font::Page(float pixelSize) { return PageFor(PagePixelSize(pixelSize)).texture; }

Font::PageData& Font::PageFor(int px) {
  auto it = pages_.find(px);
  if (it != pages_.end()) return it->second;
  PageData& p = pages_[px];
  p.pixelSize = px;
  p.scale = stbtt_ScaleForMappingEmToPixels(&info_->info, float(px));
  p.texture = std::make_shared<Texture>();
  p.texture->width = PageWidth;
  p.texture->height = FirstPageHeight;
  p.texture->rgba.assign(size_t(PageWidth) * FirstPageHeight * 4, 0);
  // White everywhere: the coverage lives in alpha, the colour comes from the vertices.
  for (size_t k = 0; k < p.texture->rgba.size(); k += 4)
    p.texture->rgba[k] = p.texture->rgba[k + 1] = p.texture->rgba[k + 2] = 255;
  return p;
}

void Font::GrowPage(PageData& p) {
  Texture& t = *p.texture;
  int newHeight = t.height * 2;
  // The width stays the same, so existing rows and glyph positions keep their place and only the
  // new rows need whitening.
  t.rgba.resize(size_t(t.width) * newHeight * 4, 0);
  for (size_t k = size_t(t.width) * t.height * 4; k < t.rgba.size(); k += 4)
    t.rgba[k] = t.rgba[k + 1] = t.rgba[k + 2] = 255;
  t.height = newHeight;
  ++t.version;
}

// Returns the glyph's place on the page, drawing it on first use. The reference points into
// p.glyphs, which a restart clears, so use it before asking for another glyph.
const Font::Glyph& Font::GlyphFor(PageData& p, char32_t cp) {
  auto it = p.glyphs.find(cp);
  if (it != p.glyphs.end()) return it->second;
  Glyph g;
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&info_->info, int(cp), p.scale, p.scale, &x0, &y0, &x1, &y1);
  g.x0 = x0, g.y0 = y0, g.w = std::max(0, x1 - x0), g.h = std::max(0, y1 - y0);
  // A character without pixels, such as a space, is remembered but takes no room on the page.
  if (g.w == 0 || g.h == 0) return p.glyphs[cp] = g;
  Texture& t = *p.texture;
  // Glyphs fill a row from left to right; the next row starts below the tallest glyph of this one.
  if (p.penX + g.w + Padding > t.width) {
    p.penX = Padding;
    p.penY += p.rowHeight + Padding;
    p.rowHeight = 0;
  }
  while (p.penY + g.h + Padding > t.height) {
    if (t.height >= MaxPageHeight) {
      // Full: start the page again. Quads laid out earlier get redone by their owner.
      p.glyphs.clear();
      std::fill(t.rgba.begin(), t.rgba.end(), 0);
      for (size_t k = 0; k < t.rgba.size(); k += 4) t.rgba[k] = t.rgba[k + 1] = t.rgba[k + 2] = 255;
      p.penX = p.penY = Padding;
      p.rowHeight = 0;
      // Tells a Layout in progress that the positions it has collected are no longer valid.
      ++p.restarts;
      ++t.version;
      break;
    }
    GrowPage(p);
  }
  g.x = p.penX;
  g.y = p.penY;
  std::vector<unsigned char> cov(size_t(g.w) * g.h);
  stbtt_MakeCodepointBitmap(&info_->info, cov.data(), g.w, g.h, g.w, p.scale, p.scale, int(cp));
  // Copies coverage into the alpha byte only, leaving the white colour as it is.
  for (int row = 0; row < g.h; ++row)
    for (int col = 0; col < g.w; ++col)
      t.rgba[(size_t(g.y + row) * t.width + g.x + col) * 4 + 3] = cov[size_t(row) * g.w + col];
  ++t.version;
  p.penX += g.w + Padding;
  p.rowHeight = std::max(p.rowHeight, g.h);
  return p.glyphs[cp] = g;
}

TextLayout Font::Layout(std::string_view utf8, const TextLayoutSettings& s) {
  TextLayout out;
  // Glyphs may be drawn at another resolution than the layout size, for instance on a dense
  // screen; without a pixelSize the layout size serves for both.
  int px = PagePixelSize(s.pixelSize > 0 ? s.pixelSize : s.size);
  PageData& page = PageFor(px);
  out.texture = page.texture;
  if (utf8.empty() || s.size <= 0) return out;

  std::u32string cps = Decode(utf8);
  float scale = stbtt_ScaleForMappingEmToPixels(&info_->info, s.size);
  float boxW = s.boxMax.x - s.boxMin.x;
  // A wrap width of 0 turns wrapping off, leaving only the text's own newlines.
  auto lines = BreakLines(cps, scale, s.wrap ? boxW : 0);
  float lineH = LineHeight(s.size) * s.lineSpacing;
  float blockH = (lines.size() - 1) * lineH + (ascent_ - descent_) * scale;
  out.lineCount = int(lines.size());
  for (const Line& l : lines) out.size.x = std::max(out.size.x, l.width);
  out.size.y = blockH;

  // The upper edge of the text block, with y upwards. In a box from 0 to 100, a block 40 high
  // starts at 100, 70 or 40 for top, middle and bottom.
  float top = s.boxMax.y;
  if (s.alignV == TextAlignV::Middle)
    top = (s.boxMin.y + s.boxMax.y) * 0.5f + blockH * 0.5f;
  else if (s.alignV == TextAlignV::Bottom)
    top = s.boxMin.y + blockH;

  // Pixels of the page to layout units.
  float k = s.size / float(px);
  int restarts = page.restarts;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    // The first baseline lies one ascent below the top, and each further line is lineH lower.
    float baseline = top - ascent_ * scale - li * lineH;
    float x = s.boxMin.x;
    if (s.alignH == TextAlignH::Center)
      x = (s.boxMin.x + s.boxMax.x) * 0.5f - l.width * 0.5f;
    else if (s.alignH == TextAlignH::Right)
      x = s.boxMax.x - l.width;
    for (size_t i = l.begin; i < l.end; ++i) {
      char32_t c = cps[i];
      const Glyph& g = GlyphFor(page, c);
      // The page restarted and dropped glyphs placed earlier: lay out again. One string
      // always fits a fresh page, so this happens at most once.
      if (page.restarts != restarts) return Layout(utf8, s);
      if (g.w > 0 && g.h > 0) {
        GlyphQuad q;
        q.codepoint = c;
        // Glyph boxes count y downwards from the baseline, so y is subtracted: with k 1, y0 -10
        // and height 12 the quad runs from 2 below the baseline to 10 above.
        q.min = {x + g.x0 * k, baseline - (g.y0 + g.h) * k};
        q.max = {x + (g.x0 + g.w) * k, baseline - g.y0 * k};
        out.quads.push_back(q);
        // uvs are filled below, once the page has its final height for this layout
        out.quads.back().uvMin = {float(g.x), float(g.y + g.h)};
        out.quads.back().uvMax = {float(g.x + g.w), float(g.y)};
      }
      // Advances use the exact layout scale, not the page's rounded size, so the line is as wide
      // as BreakLines measured it.
      x += Advance(c, i + 1 < l.end ? cps[i + 1] : 0, scale);
    }
  }
  // The division waits until here because the page may have grown in the loop: row 128 is 0.5 of a
  // height of 256 but 0.25 of 512.
  const float invW = 1.0f / page.texture->width, invH = 1.0f / page.texture->height;
  for (GlyphQuad& q : out.quads) {
    q.uvMin = {q.uvMin.x * invW, q.uvMin.y * invH};
    q.uvMax = {q.uvMax.x * invW, q.uvMax.y * invH};
  }
  return out;
}

}  // namespace eng
