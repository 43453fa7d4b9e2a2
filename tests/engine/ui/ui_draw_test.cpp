#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using eng::ui::Image;

namespace {

// Screen-space box of quad i of the list.
eng::ui::Rect QuadBox(const eng::DrawList2D& l, size_t i) {
  eng::ui::Rect r{l.vertices[i * 4].pos, l.vertices[i * 4].pos};
  for (size_t k = 0; k < 4; ++k) {
    r.min = glm::min(r.min, l.vertices[i * 4 + k].pos);
    r.max = glm::max(r.max, l.vertices[i * 4 + k].pos);
  }
  return r;
}

}  // namespace

TEST_F(UiTest, DrawsInHierarchyOrderWithGroupOpacity) {
  auto& back = BoxAt("back", {200, 200}, {100, 100});
  auto& a = BoxAt("a", {10, 10}, {20, 20}, &back);
  BoxAt("b", {30, 30}, {20, 20}, &back);
  auto& hidden = BoxAt("hidden", {50, 50}, {20, 20}, &back);
  BoxAt("front", {600, 600}, {100, 100});
  hidden.SetActive(false);
  a.GetComponent<Image>()->color = {1, 0, 0, 0.5f};
  Frames(1);
  const auto& l = DrawList();
  ASSERT_EQ(l.vertices.size(), 16u);  // back, a, b, front; nothing for the inactive child
  // Parents first, then children in order, later roots last (on top).
  EXPECT_NEAR(QuadBox(l, 0).min.x, 75, 1e-3f);
  EXPECT_NEAR(QuadBox(l, 1).min.x, 75 + 0, 1e-3f);   // a: (10 - 10) units from back's left
  EXPECT_NEAR(QuadBox(l, 2).min.x, 75 + 10, 1e-3f);  // b: (30 - 10) units
  EXPECT_NEAR(QuadBox(l, 3).min.x, 275, 1e-3f);
  EXPECT_EQ(l.vertices[4].color, (eng::Color{1, 0, 0, 0.5f}));

  // Group opacities multiply down the tree; at 0 nothing of the subtree is drawn.
  back.AddComponent<eng::ui::CanvasGroup>().alpha = 0.5f;
  a.AddComponent<eng::ui::CanvasGroup>().alpha = 0.5f;
  Frames(1);
  EXPECT_FLOAT_EQ(DrawList().vertices[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(DrawList().vertices[4].color.a, 0.125f);
  back.GetComponent<eng::ui::CanvasGroup>()->alpha = 0;
  Frames(1);
  ASSERT_EQ(DrawList().vertices.size(), 4u);
  EXPECT_NEAR(QuadBox(DrawList(), 0).min.x, 275, 1e-3f);
}

TEST_F(UiTest, FilledAndSlicedImagesCutTheSprite) {
  auto sprite = eng::FindSprite("ui_atlas#panel");
  ASSERT_TRUE(sprite);
  auto& bar = BoxAt("bar", {500, 500}, {400, 100});
  auto* img = bar.GetComponent<Image>();
  img->sprite = sprite;
  img->type = eng::ui::ImageType::Filled;
  img->fillAmount = 0.25f;
  Frames(1);
  ASSERT_EQ(DrawList().vertices.size(), 4u);
  auto box = QuadBox(DrawList(), 0);
  EXPECT_NEAR(box.max.x - box.min.x, 400 * 0.25f * 0.5f, 1e-3f);
  float uw = DrawList().vertices[1].uv.x - DrawList().vertices[0].uv.x;
  EXPECT_NEAR(uw, (sprite->uvMax.x - sprite->uvMin.x) * 0.25f, 1e-6f);
  img->fillAmount = 0;
  Frames(1);
  EXPECT_TRUE(DrawList().vertices.empty());

  // Sliced: corners keep the border size (64 units, 32 points), the middle stretches.
  img->type = eng::ui::ImageType::Sliced;
  bar.GetComponent<eng::ui::RectTransform>()->sizeDelta = {600, 400};
  Frames(1);
  ASSERT_EQ(DrawList().vertices.size(), 36u);
  auto corner = QuadBox(DrawList(), 0), middle = QuadBox(DrawList(), 4);
  EXPECT_NEAR(corner.max.x - corner.min.x, sprite->border.x * 0.5f, 1e-3f);
  EXPECT_NEAR(middle.max.x - middle.min.x, (600 - sprite->border.x - sprite->border.z) * 0.5f,
              1e-3f);
  // Smaller than its borders: the borders shrink to fit, nothing turns inside out.
  bar.GetComponent<eng::ui::RectTransform>()->sizeDelta = {64, 64};
  Frames(1);
  for (size_t q = 0; q < DrawList().vertices.size() / 4; ++q) {
    auto r = QuadBox(DrawList(), q);
    EXPECT_GE(r.max.x, r.min.x);
    EXPECT_GE(r.max.y, r.min.y);
  }
}

TEST_F(UiTest, TextIsAlignedInsideItsRect) {
  // 400 x 200 units at canvas (100, 100) -> screen points (50, 50) to (250, 150).
  auto& o = Box("label", nullptr, {0, 0}, {0, 0}, {100, 100}, {400, 200}, false);
  o.GetComponent<eng::ui::RectTransform>()->pivot = {0, 0};
  auto& t = o.AddComponent<eng::ui::Text>();
  t.text = "Level 12";
  t.fontSize = 40;
  struct Case {
    eng::TextAlignH h;
    eng::TextAlignV v;
  } cases[] = {{eng::TextAlignH::Left, eng::TextAlignV::Top},
               {eng::TextAlignH::Center, eng::TextAlignV::Middle},
               {eng::TextAlignH::Right, eng::TextAlignV::Bottom}};
  float slack = 40 * 0.5f * 0.2f;  // side bearings and descent, in points
  for (auto& c : cases) {
    t.alignH = c.h;
    t.alignV = c.v;
    Frames(1);
    const auto& l = DrawList();
    ASSERT_EQ(l.vertices.size(), 7u * 4) << int(c.h);  // the space makes no quad
    eng::ui::Rect ink = QuadBox(l, 0);
    for (size_t q = 1; q < 7; ++q) {
      auto r = QuadBox(l, q);
      ink.min = glm::min(ink.min, r.min), ink.max = glm::max(ink.max, r.max);
    }
    EXPECT_GE(ink.min.x, 50 - 0.01f);
    EXPECT_LE(ink.max.x, 250 + 0.01f);
    if (c.h == eng::TextAlignH::Left) {
      EXPECT_NEAR(ink.min.x, 50, slack);
    }
    if (c.h == eng::TextAlignH::Right) {
      EXPECT_NEAR(ink.max.x, 250, slack);
    }
    if (c.h == eng::TextAlignH::Center) {
      EXPECT_NEAR(ink.center().x, 150, slack);
    }
    if (c.v == eng::TextAlignV::Top) {
      EXPECT_NEAR(ink.max.y, 150, 40 * 0.5f * 0.35f);
    }
    if (c.v == eng::TextAlignV::Bottom) {
      EXPECT_NEAR(ink.min.y, 50, 40 * 0.5f * 0.35f);
    }
    if (c.v == eng::TextAlignV::Middle) {
      EXPECT_NEAR(ink.center().y, 100, 40 * 0.5f * 0.3f);
    }
    EXPECT_TRUE(l.commands.back().texture);
  }
  // Glyphs are baked at their size on screen: 40 units at half a point per unit.
  EXPECT_EQ(DrawList().commands.back().texture, eng::Font::Default()->Page(20));
}

TEST_F(UiTest, TextRimAndShadowAreGlyphCopiesDrawnBeforeIt) {
  auto& o = Box("label", nullptr, {0, 0}, {0, 0}, {300, 300}, {400, 200}, false);
  auto& t = o.AddComponent<eng::ui::Text>();
  t.text = "HI";
  t.fontSize = 40;
  t.color = {1, 0.8f, 0, 1};
  Frames(1);
  ASSERT_EQ(DrawList().vertices.size(), 2u * 4);
  const eng::ui::Rect plainH = QuadBox(DrawList(), 0);

  t.outlineColor = {0, 0, 0, 1};
  t.outlineWidth = 4;
  t.shadowColor = {0, 0, 0, 0.5f};
  t.shadowOffset = {6, -8};
  o.AddComponent<eng::ui::CanvasGroup>().alpha = 0.5f;
  Frames(1);
  const auto& l = DrawList();
  // Shadow (2 glyphs), rim (8 copies of 2), then the text itself on top.
  ASSERT_EQ(l.vertices.size(), (1u + 8u + 1u) * 2u * 4u);
  auto quad = [&](size_t copy, size_t glyph) { return QuadBox(l, copy * 2 + glyph); };
  auto color = [&](size_t copy) { return l.vertices[copy * 2 * 4].color; };
  const glm::vec2 h0 = plainH.min;
  EXPECT_NEAR(quad(9, 0).min.x, h0.x, 1e-3f);
  EXPECT_NEAR(quad(9, 0).min.y, h0.y, 1e-3f);
  EXPECT_EQ(color(9), (eng::Color{1, 0.8f, 0, 0.5f}));
  // Units are half a point on this screen.
  EXPECT_NEAR(quad(0, 0).min.x - h0.x, 3, 1e-3f);
  EXPECT_NEAR(quad(0, 0).min.y - h0.y, -4, 1e-3f);
  EXPECT_EQ(color(0), (eng::Color{0, 0, 0, 0.25f}));
  float reach = 0;
  for (size_t k = 1; k <= 8; ++k) {
    glm::vec2 d = quad(k, 0).min - h0;
    EXPECT_NEAR(glm::length(d), 2, 1e-3f) << "rim copy " << k;
    reach = std::max(reach, d.x);
    EXPECT_EQ(color(k), (eng::Color{0, 0, 0, 0.5f}));
  }
  EXPECT_NEAR(reach, 2, 1e-3f);

  // A transparent colour turns its part off.
  t.outlineColor.a = 0;
  t.shadowColor.a = 0;
  Frames(1);
  EXPECT_EQ(DrawList().vertices.size(), 2u * 4);
}
