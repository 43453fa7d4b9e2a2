#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "engine/render/utf8.h"

namespace {

struct Bounds {
  glm::vec2 min{1e9f}, max{-1e9f};
};
Bounds BoundsOf(const eng::TextLayout& l) {
  Bounds b;
  for (auto& q : l.quads) b.min = glm::min(b.min, q.min), b.max = glm::max(b.max, q.max);
  return b;
}

std::shared_ptr<eng::Font> TheFont() {
  auto f = eng::Font::Default();
  EXPECT_TRUE(f) << "DejaVuSans.ttf missing from " << eng::Folders::PackageDir();
  return f;
}

}  // namespace

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"Ab", U"Ab"},
      {"\xD0\x9F\xD1\x80\xD0\xB8", U"При"},
      {"\xE2\x82\xAC", U"€"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},
      {"\xC0\xAF", U"\uFFFD"},      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},  // a surrogate
      {"\xD0", U"\uFFFD"},          // cut short at the end
      {"\xE2\x82x", U"\uFFFDx"},    // cut short before a plain character
  };
  for (auto& c : cases) EXPECT_EQ(eng::DecodeUtf8(c.in), c.out) << c.in;
}

TEST(Font, AlignmentPutsTheBlockAtTheBoxEdges) {
  auto font = TheFont();
  ASSERT_TRUE(font);
  const float size = 40;
  const glm::vec2 boxMin{100, 50}, boxMax{500, 350};
  glm::vec2 m = font->Measure("Hello", size);
  struct Case {
    eng::TextAlignH h;
    eng::TextAlignV v;
    float lineLeft;  // where the line's advance box must start
    float blockTop;  // where the block of lines must start (ascent line)
  } cases[] = {
      {eng::TextAlignH::Left, eng::TextAlignV::Top, boxMin.x, boxMax.y},
      {eng::TextAlignH::Center, eng::TextAlignV::Middle, 300 - m.x / 2, 200 + m.y / 2},
      {eng::TextAlignH::Right, eng::TextAlignV::Bottom, boxMax.x - m.x, boxMin.y + m.y},
  };
  for (auto& c : cases) {
    eng::TextLayoutSettings s;
    s.size = size;
    s.boxMin = boxMin;
    s.boxMax = boxMax;
    s.alignH = c.h;
    s.alignV = c.v;
    auto l = font->Layout("Hello", s);
    ASSERT_EQ(l.quads.size(), 5u);
    Bounds b = BoundsOf(l);
    // Glyph ink sits within a few units of its advance box (side bearings).
    EXPECT_NEAR(b.min.x, c.lineLeft, size * 0.15f) << int(c.h);
    EXPECT_NEAR(b.max.x, c.lineLeft + m.x, size * 0.15f) << int(c.h);
    // 'H' reaches the cap height, just under the ascent line; nothing rises above it.
    EXPECT_LE(b.max.y, c.blockTop + 0.01f) << int(c.v);
    EXPECT_GT(b.max.y, c.blockTop - size * 0.4f) << int(c.v);
    EXPECT_EQ(l.size, m);
  }
}

TEST(Font, WrapsAtSpacesAndBreaksLongWords) {
  auto font = TheFont();
  ASSERT_TRUE(font);
  const float size = 30;
  float word = font->Measure("three", size).x;
  eng::TextLayoutSettings s;
  s.size = size;
  s.boxMin = {0, 0};
  s.boxMax = {word * 1.3f, 1000};
  s.wrap = true;

  auto l = font->Layout("one two three", s);
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_LE(l.size.x, s.boxMax.x);
  EXPECT_EQ(l.quads.size(), 11u);  // spaces make no quads
  EXPECT_EQ(font->Measure("one two three", size, s.boxMax.x), l.size);

  // A word wider than the box is broken where it overflows, and never loses characters.
  auto longWord = font->Layout("abcdefghijklmnopqrstuvwxyz", s);
  EXPECT_GT(longWord.lineCount, 2);
  EXPECT_EQ(longWord.quads.size(), 26u);
  EXPECT_LE(longWord.size.x, s.boxMax.x);

  // Without wrapping only newlines break; Windows line ends count once.
  s.wrap = false;
  EXPECT_EQ(font->Layout("one two three", s).lineCount, 1);
  EXPECT_EQ(font->Layout("a\r\nb\n\nc", s).lineCount, 4);
  auto two = font->Layout("x\nx", s);
  ASSERT_EQ(two.quads.size(), 2u);
  EXPECT_NEAR(two.quads[0].min.y - two.quads[1].min.y, font->LineHeight(size), 1.5f);
}

TEST(Font, CyrillicHasRealGlyphs) {
  auto font = TheFont();
  ASSERT_TRUE(font);
  eng::TextLayoutSettings s;
  s.size = 32;
  auto ru = font->Layout("Уровень", s);
  ASSERT_EQ(ru.quads.size(), 7u);
  // DejaVu has Cyrillic: each letter has its own advance, unlike one repeated fallback box.
  EXPECT_NE(font->Measure("Ш", 32).x, font->Measure("г", 32).x);
  for (auto& q : ru.quads) EXPECT_GT(q.max.x - q.min.x, 1.0f);
}

TEST(Font, GrowingPageKeepsEarlierGlyphsAddressable) {
  auto font = TheFont();
  ASSERT_TRUE(font);
  eng::TextLayoutSettings s;
  s.size = 120;
  auto first = font->Layout("W", s);
  ASSERT_EQ(first.quads.size(), 1u);
  auto page = first.texture;
  int h0 = page->height;
  uint64_t v0 = page->version;
  // Enough large glyphs to outgrow the first page height.
  std::string many;
  for (char32_t c = 0x410; c < 0x450; ++c) {
    char buf[3] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0};
    many += buf;
  }
  font->Layout(many, s);
  EXPECT_GT(page->height, h0);
  EXPECT_GT(page->version, v0);
  auto again = font->Layout("W", s);
  ASSERT_EQ(again.quads.size(), 1u);
  // Same pixels of the page, now at uvs of the taller page.
  EXPECT_FLOAT_EQ(again.quads[0].uvMin.y * page->height, first.quads[0].uvMin.y * h0);
  EXPECT_FLOAT_EQ(again.quads[0].uvMax.x, first.quads[0].uvMax.x);
  EXPECT_EQ(again.quads[0].min, first.quads[0].min);
}

TEST(Font, MissingOrBrokenFileIsNoneAndLogged) {
  eng::log::ScopedCapture log;
  EXPECT_EQ(eng::Font::LoadFile("/nonexistent/font.ttf"), nullptr);
  EXPECT_EQ(eng::Font::LoadFile(std::string(MONOWHEEL_SOURCE_DIR) + "/CMakeLists.txt"), nullptr);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "Font>"), 2);
}

TEST(Font, BoldFaceIsItsOwnWiderFont) {
  auto bold = eng::Font::Bold();
  ASSERT_TRUE(bold);
  ASSERT_NE(bold, TheFont()) << "DejaVuSans-Bold.ttf missing from " << eng::Folders::PackageDir();
  EXPECT_GT(bold->Measure("Monowheel", 40).x, TheFont()->Measure("Monowheel", 40).x);
}
