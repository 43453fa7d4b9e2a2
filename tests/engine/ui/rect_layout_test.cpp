#include <gtest/gtest.h>

#include "ui_fixture.h"

using eng::ui::Rect;

namespace {

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

}  // namespace

TEST(CanvasScale, FollowsTheScreenByMode) {
  using eng::ui::Canvas;
  using eng::ui::CanvasScaleMode;
  const glm::vec2 ref{1080, 1920};
  struct Case {
    glm::vec2 screen;
    CanvasScaleMode mode;
    float match, scale;
  } cases[] = {
      {{540, 960}, CanvasScaleMode::Expand, 0, 0.5f},
      {{1080, 2340}, CanvasScaleMode::Expand, 0, 1.0f},            // tall phone: more height
      {{1536, 2048}, CanvasScaleMode::Expand, 0, 2048.0f / 1920},  // tablet: more width
      {{960, 540}, CanvasScaleMode::Expand, 0, 540.0f / 1920},
      {{1080, 2340}, CanvasScaleMode::MatchWidthOrHeight, 0, 1.0f},
      {{1080, 2340}, CanvasScaleMode::MatchWidthOrHeight, 1, 2340.0f / 1920},
      {{1080, 2340}, CanvasScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(2340.0f / 1920)},
  };
  for (auto& c : cases)
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, ref, c.mode, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y;
}

// Each rect is checked on three screens; expected values are in screen points.
TEST_F(UiTest, RectsStayUnderTheirAnchorsWhenTheScreenResizes) {
  auto& centred = Box("centred", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& inset = Box("inset", nullptr, {0, 0}, {1, 1}, {0, 0}, {-100, -60});
  auto& corner = Box("corner", nullptr, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
  corner.GetComponent<eng::ui::RectTransform>()->pivot = {1, 1};
  auto& bottomBar = Box("bar", nullptr, {0, 0}, {1, 0}, {0, 40}, {-40, 80});
  // A child anchored to the right half of the inset box.
  auto& half = Box("half", &inset, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});

  struct Screen {
    int w, h;
    float s;  // points per canvas unit
  } screens[] = {{540, 960, 0.5f}, {1080, 2340, 1.0f}, {960, 540, 540.0f / 1920}};
  for (auto sc : screens) {
    engine().screen().width = sc.w;
    engine().screen().height = sc.h;
    glm::vec2 S(sc.w, sc.h);
    std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h) + " ";
    auto world = [](eng::SceneObject& o) {
      return o.GetComponent<eng::ui::RectTransform>()->WorldRect();
    };
    ExpectRect(world(centred), S / 2.0f - glm::vec2(100, 50) * sc.s,
               S / 2.0f + glm::vec2(100, 50) * sc.s, at + "centred");
    ExpectRect(world(inset), glm::vec2(50, 30) * sc.s, S - glm::vec2(50, 30) * sc.s, at + "inset");
    ExpectRect(world(corner), S - glm::vec2(120) * sc.s, S - glm::vec2(20) * sc.s, at + "corner");
    ExpectRect(world(bottomBar), glm::vec2(20, 0) * sc.s, glm::vec2(S.x - 20 * sc.s, 80 * sc.s),
               at + "bar");
    float midX = (50 * sc.s + S.x - 50 * sc.s) / 2;
    ExpectRect(world(half), {midX, 30 * sc.s}, S - glm::vec2(50, 30) * sc.s, at + "half");
  }
}

TEST_F(UiTest, TransformScaleAndOffsetActAroundThePivot) {
  // 200 x 100 units with its pivot at the bottom-left, at canvas (100, 100).
  auto& o = Box("o", nullptr, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  auto* rt = o.GetComponent<eng::ui::RectTransform>();
  rt->pivot = {0, 0};
  o.transform().localScale = {2, 0.5f, 1};
  ExpectRect(rt->WorldRect(), {50, 50}, {250, 75}, "scaled from the pivot");
  // A child laid out in the parent's unscaled rect, then scaled with it.
  auto& child = Box("c", &o, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  ExpectRect(child.GetComponent<eng::ui::RectTransform>()->WorldRect(), {240, 72.5f}, {260, 77.5f},
             "child");
  // The transform's local position adds to the anchored position (position tweens).
  o.transform().localScale = {1, 1, 1};
  o.transform().localPosition = {10, -10, 0};
  ExpectRect(rt->WorldRect(), {55, 45}, {155, 95}, "offset");
  EXPECT_EQ(rt->Size(), glm::vec2(200, 100));
}

TEST_F(UiTest, ClonedTemplateKeepsItsLocalLayout) {
  // Built elsewhere, then moved under a parent: placed by its anchors in the new parent.
  auto& panel = Box("panel", nullptr, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& loose = scene().CreateObject("loose");
  auto& rt = loose.AddComponent<eng::ui::RectTransform>();
  rt.Stretch();
  rt.sizeDelta = {-20, -20};
  loose.transform().SetParent(&panel.transform(), false);
  ExpectRect(rt.WorldRect(), {5, 5}, {265, 475}, "stretched in the panel");
}

TEST_F(UiTest, ScreenPositionPutsThePivotOnAPointThroughAnyParent) {
  // A moved, scaled and turned parent; the child's own transform offset stays as it is.
  auto& parent = Box("parent", nullptr, {1, 0}, {1, 0}, {-300, 400}, {300, 200});
  parent.transform().localScale = {1.5f, 0.5f, 1};
  parent.transform().SetLocalEulerAngles({0, 0, 30});
  auto& child = Box("child", &parent, {0, 1}, {0, 1}, {10, -10}, {40, 40});
  child.transform().localPosition = {5, 7, 0};
  auto* rt = child.GetComponent<eng::ui::RectTransform>();
  for (glm::vec2 p : {glm::vec2(10, 900), glm::vec2(270, 480), glm::vec2(530, 20)}) {
    rt->SetScreenPosition(p);
    EXPECT_NEAR(rt->ScreenPosition().x, p.x, 1e-3f);
    EXPECT_NEAR(rt->ScreenPosition().y, p.y, 1e-3f);
    EXPECT_EQ(child.transform().localPosition, glm::vec3(5, 7, 0));
  }
  // Under a parent scaled to nothing no point can be reached: the child stays put.
  parent.transform().localScale = {0, 0, 1};
  glm::vec2 before = rt->anchoredPosition;
  rt->SetScreenPosition({100, 100});
  EXPECT_EQ(rt->anchoredPosition, before);
}
