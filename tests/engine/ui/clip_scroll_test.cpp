#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/clip_2d.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

using eng::ui::Rect;

namespace {

Rect Bounds(const eng::DrawList2D& l) {
  Rect r{l.vertices.at(0).pos, l.vertices.at(0).pos};
  for (const auto& v : l.vertices) r.min = glm::min(r.min, v.pos), r.max = glm::max(r.max, v.pos);
  return r;
}

// Twice the area of the list's triangles.
float Area2(const eng::DrawList2D& l) {
  float a = 0;
  for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
    glm::vec2 p = l.vertices[l.indices[i]].pos, q = l.vertices[l.indices[i + 1]].pos,
              r = l.vertices[l.indices[i + 2]].pos;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
  }
  return a;
}

}  // namespace

TEST(Clip2D, CutsGeometryToTheBoxKeepingItsUvs) {
  struct Case {
    const char* name;
    glm::vec2 min, max;  // a quad, uv (0,1) at min to (1,0) at max
    size_t vertices;
    Rect bounds;
    float area2;
  };
  const Rect clip{{0, 0}, {100, 100}};
  const Case cases[] = {
      {"inside", {10, 10}, {50, 50}, 4, {{10, 10}, {50, 50}}, 2 * 1600},
      {"outside", {150, 10}, {200, 50}, 0, {}, 0},
      {"across the right edge", {50, 20}, {150, 60}, 0, {{50, 20}, {100, 60}}, 2 * 2000},
      {"over the whole box", {-50, -50}, {150, 150}, 0, {{0, 0}, {100, 100}}, 2 * 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::DrawList2D from, out;
    from.AddRect(c.min, c.max, {1, 1, 1, 1});
    eng::ui::AppendClipped(out, from, clip);
    EXPECT_NEAR(Area2(out), c.area2, 1e-2f);
    if (c.area2 == 0) {
      EXPECT_TRUE(out.indices.empty());
      continue;
    }
    if (c.vertices) {
      EXPECT_EQ(out.vertices.size(), c.vertices);  // the quad as it was
    }
    Rect b = Bounds(out);
    EXPECT_NEAR(b.min.x, c.bounds.min.x, 1e-3f);
    EXPECT_NEAR(b.max.x, c.bounds.max.x, 1e-3f);
    EXPECT_NEAR(b.min.y, c.bounds.min.y, 1e-3f);
    EXPECT_NEAR(b.max.y, c.bounds.max.y, 1e-3f);
    ASSERT_EQ(out.commands.size(), 1u);
    EXPECT_EQ(out.commands[0].indexCount, out.indices.size());
    // Each vertex keeps the uv the quad had at that point.
    for (const auto& v : out.vertices) {
      glm::vec2 t = (v.pos - c.min) / (c.max - c.min);
      EXPECT_NEAR(v.uv.x, t.x, 1e-4f);
      EXPECT_NEAR(v.uv.y, 1 - t.y, 1e-4f);
    }
  }
}

TEST(Clip2D, KeepsEachShapesTextureAndIndicesWhenAppendedWhole) {
  auto tex = std::make_shared<eng::Texture>();
  eng::DrawList2D out, from;
  out.AddRect({0, 0}, {5, 5}, {1, 1, 1, 1});  // already in the list
  from.AddRect({10, 10}, {20, 20}, {1, 0, 0, 1}, tex);
  from.AddRect({30, 30}, {40, 40}, {0, 1, 0, 1});
  eng::ui::AppendClipped(out, from, {{0, 0}, {100, 100}});
  ASSERT_EQ(out.commands.size(), 3u);
  EXPECT_EQ(out.commands[1].texture, tex);
  EXPECT_EQ(out.commands[2].texture, nullptr);
  ASSERT_EQ(out.indices.size(), 18u);
  EXPECT_EQ(out.vertices[out.indices[6]].pos, glm::vec2(10, 10));
  EXPECT_EQ(out.vertices[out.indices[12]].pos, glm::vec2(30, 30));
  EXPECT_EQ(out.commands[2].firstIndex, 12u);
}

// A 400 x 400 unit view (200 x 200 points at the screen's centre: x 170..370, y 380..580)
// with a mask and a scroll view; its content is a column 1500 units tall pinned at the top,
// with a button 150 units tall every 250 units.
class ClipScrollTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    view = &BoxAt("view", {540, 960}, {400, 400});
    view->GetComponent<eng::ui::Image>()->color = {1, 1, 1, 0};  // catches drags in the gaps
    view->AddComponent<eng::ui::RectMask>();
    content = &Box("content", view, {0, 1}, {1, 1}, {0, 0}, {0, 1500}, false);
    ContentRect().pivot = {0.5f, 1};
    scroll = &view->AddComponent<eng::ui::ScrollView>();
    scroll->content = content;
    for (int i = 0; i < 6; ++i) {
      auto& b = Box("row" + std::to_string(i), content, {0.5f, 1}, {0.5f, 1},
                    {0, -100 - 250.0f * i}, {300, 150});
      rows.push_back(&b);
      b.AddComponent<eng::ui::Button>().onClick += [this, i] { clicks.push_back(i); };
    }
    Frames(1);
  }
  eng::ui::RectTransform& ContentRect() { return *content->GetComponent<eng::ui::RectTransform>(); }
  float Offset() { return ContentRect().anchoredPosition.y; }
  // A finger dragged from `from` by `step` points a frame for `frames` frames, then lifted.
  void Drag(glm::vec2 from, glm::vec2 step, int frames, bool lift = true) {
    Down(1, from);
    glm::vec2 p = from;
    for (int i = 0; i < frames; ++i) Move(1, p += step);
    if (lift) Up(1, p);
  }

  eng::SceneObject* view = nullptr;
  eng::SceneObject* content = nullptr;
  eng::ui::ScrollView* scroll = nullptr;
  std::vector<eng::SceneObject*> rows;
  std::vector<int> clicks;
};

TEST_F(ClipScrollTest, MaskedChildrenAreDrawnAndHitOnlyInsideTheView) {
  // Rows 0 and 1 lie in the view (row 1 reaches 25 units below its bottom), the rest below it.
  const auto& l = DrawList();
  ASSERT_FALSE(l.vertices.empty());
  Rect viewBox{{170, 380}, {370, 580}};
  for (const auto& v : l.vertices) {
    EXPECT_GE(v.pos.y, viewBox.min.y - 1e-3f);
    EXPECT_LE(v.pos.y, viewBox.max.y + 1e-3f);
  }
  // The view's own quad (invisible, so not drawn) aside, row 0 whole and the top of row 1.
  EXPECT_NEAR(Area2(l), 2 * (150.0f * 75 + 150.0f * 62.5f), 0.5f);

  // The bottom of row 1 lies outside the view: a tap there reaches nothing.
  Tap({270, 372});
  EXPECT_TRUE(clicks.empty());
  Tap({270, 400});
  EXPECT_EQ(clicks, std::vector<int>{1});

  // A second mask inside the first cuts to the overlap of both.
  auto& inner = Box("inner", view, {0, 0}, {0, 0}, {0, 200}, {200, 400}, false);
  inner.AddComponent<eng::ui::RectMask>();
  BoxAt("wide", {100, 200}, {400, 400}, &inner);
  Frames(1);
  Rect last = Bounds(DrawList());
  EXPECT_GE(last.min.x, 170 - 1e-3f);  // not left of the outer view
  eng::DrawList2D tail;
  tail.vertices.assign(DrawList().vertices.end() - 4, DrawList().vertices.end());
  Rect wide = Bounds(tail);
  EXPECT_NEAR(wide.min.x, 170, 1e-3f);
  EXPECT_NEAR(wide.max.x, 220, 1e-3f);  // inner's right edge: 200 units from the view's left
}

TEST_F(ClipScrollTest, ADragScrollsInsteadOfPickingAndStopsAtTheEnds) {
  Drag({270, 540}, {0, 10}, 5, false);  // starts on row 0, up by 50 points
  EXPECT_NEAR(Offset(), 100, 1e-3f);
  EXPECT_FALSE(rows[0]->GetComponent<eng::ui::Button>()->IsPressed());  // let go once dragged
  Up(1, {270, 590});
  EXPECT_TRUE(clicks.empty());
  Frames(300);  // the fling is over
  EXPECT_GT(Offset(), 100);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0));

  // A tap still picks a row now in the view, at its new place.
  int shown = -1;
  for (int i = 0; i < 6 && shown < 0; ++i)
    if (glm::vec2 at = rows[i]->GetComponent<eng::ui::RectTransform>()->ScreenPosition();
        at.y > 400 && at.y < 560)
      shown = i;
  ASSERT_GT(shown, 0);
  Tap(rows[shown]->GetComponent<eng::ui::RectTransform>()->ScreenPosition());
  EXPECT_EQ(clicks, std::vector<int>{shown});

  // Pulled down past the top it stays at the top; pushed far up, the content's bottom meets
  // the view's: 1500 - 400 units.
  Drag({270, 500}, {0, -30}, 10);
  EXPECT_NEAR(Offset(), 0, 1e-3f);
  Drag({270, 400}, {0, 40}, 30);
  Frames(300);
  EXPECT_NEAR(Offset(), 1100, 1e-3f);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0));
}

TEST_F(ClipScrollTest, AFlingCarriesOnAndSlowsDown) {
  Drag({270, 420}, {0, 15}, 6);  // a quick flick up
  float released = Offset();
  ASSERT_GT(scroll->velocity().y, 0);
  std::vector<float> steps;
  for (int i = 0; i < 4; ++i) {
    float before = Offset();
    Frames(10);
    steps.push_back(Offset() - before);
  }
  EXPECT_GT(Offset(), released);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
  Frames(300);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0));
  float rest = Offset();
  Frames(5);
  EXPECT_EQ(Offset(), rest);

  // A finger put down on a flinging view stops it where it is.
  Drag({270, 420}, {0, 15}, 6);
  ASSERT_GT(scroll->velocity().y, 0);
  Down(2, {200, 500});
  EXPECT_EQ(scroll->velocity(), glm::vec2(0));
  float caught = Offset();
  Frames(10);
  EXPECT_EQ(Offset(), caught);
  Up(2, {200, 500});

  // A finger held still before it lifts throws nothing.
  Drag({270, 420}, {0, 15}, 4, false);
  float held = Offset();
  Frames(60);
  Up(1, {270, 480});
  Frames(30);
  EXPECT_NEAR(Offset(), held, 1.0f);
}

TEST_F(ClipScrollTest, TheWheelScrollsTheViewUnderThePointer) {
  auto wheel = [this](float notches, glm::vec2 at) {
    Step([=](eng::Input& in) { in.Wheel({0, notches}, at); });
  };
  wheel(-1, {270, 480});  // towards the player: further down the list
  EXPECT_NEAR(Offset(), scroll->wheelStep, 1e-3f);
  wheel(-1, {50, 50});  // not over the view
  EXPECT_NEAR(Offset(), scroll->wheelStep, 1e-3f);
  wheel(3, {270, 480});
  EXPECT_NEAR(Offset(), 0, 1e-3f);
  wheel(-20, {270, 480});
  EXPECT_NEAR(Offset(), 1100, 1e-3f);
}

TEST_F(ClipScrollTest, ShortContentRestsAtTheTop) {
  ContentRect().sizeDelta.y = 300;
  Drag({270, 540}, {0, 20}, 5);
  Frames(60);
  EXPECT_NEAR(Offset(), 0, 1e-3f);
  Drag({270, 540}, {0, -20}, 5);
  EXPECT_NEAR(Offset(), 0, 1e-3f);
}
