#include "engine/ui/stack_layout.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

using eng::ui::StackDirection;

namespace {

class StackLayoutTest : public UiTest {
protected:
  // A 300 x 1000 unit column at canvas (100, 100), bottom-left pivot.
  eng::SceneObject& Column(StackDirection d, float spacing, float padding) {
    auto& col = Box("column", nullptr, {0, 0}, {0, 0}, {100, 100}, {300, 1000}, false);
    col.GetComponent<eng::ui::RectTransform>()->pivot = {0, 0};
    auto& stack = col.AddComponent<eng::ui::StackLayout>();
    stack.direction = d;
    stack.spacing = spacing;
    stack.padding = padding;
    return col;
  }
  // The child's rect in canvas units (two per point on this screen).
  static eng::ui::Rect Units(eng::SceneObject& o) {
    auto r = o.GetComponent<eng::ui::RectTransform>()->WorldRect();
    return {r.min * 2.0f, r.max * 2.0f};
  }
};

TEST_F(StackLayoutTest, LinesChildrenUpFromTheStartEdgeInEachDirection) {
  struct Case {
    StackDirection d;
    // Where the first child's leading edge and the second's lie, along the stack's axis.
    int axis;
    float first, second;
    bool fromMax;
  } cases[] = {
      {StackDirection::Up, 1, 100 + 5, 100 + 5 + 80 + 10, false},
      {StackDirection::Down, 1, 1100 - 5, 1100 - 5 - 80 - 10, true},
      {StackDirection::Right, 0, 100 + 5, 100 + 5 + 80 + 10, false},
      {StackDirection::Left, 0, 400 - 5, 400 - 5 - 80 - 10, true},
  };
  for (const Case& c : cases) {
    auto& col = Column(c.d, 10, 5);
    // Pivots at the middle and at a corner: the edges follow the size, not the pivot.
    auto& a = Box("a", &col, {0, 0}, {0, 0}, {0, 0}, {80, 80});
    auto& b = Box("b", &col, {0, 0}, {0, 0}, {0, 0}, {80, 80});
    b.GetComponent<eng::ui::RectTransform>()->pivot = {0, 1};
    auto& hidden = Box("hidden", &col, {0, 0}, {0, 0}, {0, 0}, {80, 80});
    hidden.SetActive(false);
    Frames(1);
    auto lead = [&](eng::SceneObject& o) {
      eng::ui::Rect r = Units(o);
      return c.fromMax ? r.max[c.axis] : r.min[c.axis];
    };
    EXPECT_NEAR(lead(a), c.first, 1e-2f) << int(c.d);
    EXPECT_NEAR(lead(b), c.second, 1e-2f) << int(c.d);
    // Across the stack they sit in the middle of the column.
    int across = 1 - c.axis;
    EXPECT_NEAR(Units(a).center()[across], Units(col).center()[across], 1e-2f) << int(c.d);
    scene().DestroyImmediate(col);
  }
}

TEST_F(StackLayoutTest, ChildrenCloseUpEvenlyWhenTheyOverrunTheRect) {
  auto& col = Column(StackDirection::Up, 20, 0);
  std::vector<eng::SceneObject*> items;
  for (int i = 0; i < 15; ++i)
    items.push_back(&Box("ball", &col, {0, 0}, {0, 0}, {0, 0}, {100, 100}));
  Frames(1);
  // 15 x 100 + 14 x 20 does not fit in 1000: the last one still ends at the top.
  EXPECT_NEAR(Units(*items.front()).min.y, 100, 1e-2f);
  EXPECT_NEAR(Units(*items.back()).max.y, 1100, 1e-2f);
  float step = Units(*items[1]).min.y - Units(*items[0]).min.y;
  EXPECT_NEAR(step, 900.0f / 14, 1e-2f);
  for (size_t i = 2; i < items.size(); ++i)
    EXPECT_NEAR(Units(*items[i]).min.y - Units(*items[i - 1]).min.y, step, 1e-2f);

  // A child on its way out no longer takes a place: the top one moves down into the gap.
  scene().Destroy(*items.back());
  scene().Destroy(*items[13]);
  Frames(1);
  EXPECT_NEAR(Units(*items[12]).max.y, 1100, 1e-2f);
  Frames(1);
  EXPECT_EQ(col.transform().children().size(), 13u);
}

}  // namespace
