#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

using eng::ui::Button;
using eng::ui::PointerEventData;

namespace {

// Screen points of a canvas position (one unit is half a point here).
glm::vec2 Pt(float x, float y) { return {x * 0.5f, y * 0.5f}; }

struct Log {
  std::vector<std::string> lines;
  void operator()(const std::string& s) { lines.push_back(s); }
};

}  // namespace

class EventRoutingTest : public UiTest {
protected:
  Button& MakeButton(const std::string& name, glm::vec2 center, glm::vec2 size,
                     eng::SceneObject* parent = nullptr) {
    auto& o = BoxAt(name, center, size, parent);
    auto& b = o.AddComponent<Button>();
    b.onClick += [this, name] { clicks.push_back(name); };
    return b;
  }
  eng::ui::EventTrigger& MakeSurface(const std::string& name, glm::vec2 center, glm::vec2 size) {
    auto& t = BoxAt(name, center, size).AddComponent<eng::ui::EventTrigger>();
    t.onPointerDown +=
        [this, name](const PointerEventData& e) { events.push_back(name + " down " + Id(e)); };
    t.onPointerUp +=
        [this, name](const PointerEventData& e) { events.push_back(name + " up " + Id(e)); };
    t.onPointerClick +=
        [this, name](const PointerEventData& e) { events.push_back(name + " click " + Id(e)); };
    t.onBeginDrag += [this, name](const PointerEventData&) { events.push_back(name + " begin"); };
    t.onDrag += [this, name](const PointerEventData& e) {
      events.push_back(name + " drag");
      dragSum += e.delta;
    };
    t.onEndDrag += [this, name](const PointerEventData&) { events.push_back(name + " end"); };
    return t;
  }
  static std::string Id(const PointerEventData& e) { return std::to_string(e.pointerId); }

  std::vector<std::string> clicks, events;
  glm::vec2 dragSum{0};
};

TEST_F(EventRoutingTest, ClickGoesToTheTopmostTarget) {
  MakeButton("under", {300, 300}, {200, 200});
  MakeButton("over", {350, 300}, {200, 200});  // later sibling: drawn and hit on top
  Tap(Pt(380, 300));
  Tap(Pt(220, 300));  // only "under" lies here
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));

  // A child's own graphic passes the click up to the button on its parent.
  auto& parentButton = MakeButton("parent", {800, 800}, {200, 200});
  BoxAt("icon", {100, 100}, {50, 50}, &parentButton.sceneObject());
  Tap(Pt(800, 800));
  EXPECT_EQ(clicks.back(), "parent");

  // A graphic that is not a raycast target is transparent to pointers.
  auto& cover = BoxAt("cover", {300, 300}, {400, 400});
  cover.GetComponent<eng::ui::Image>()->raycastTarget = false;
  Tap(Pt(380, 300));
  EXPECT_EQ(clicks.back(), "over");
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(EventRoutingTest, ClickOnlyWhenDownAndUpOnTheSameTarget) {
  MakeButton("a", {200, 200}, {200, 200});
  MakeButton("b", {600, 200}, {200, 200});
  Down(3, Pt(200, 200));  // down on a, up on b
  Up(3, Pt(600, 200));
  Down(5, Pt(900, 1500));  // down on empty canvas, up on a
  Up(5, Pt(200, 200));
  EXPECT_TRUE(clicks.empty());
  Down(4, Pt(200, 200));  // down on a, a small slide, up on a
  Move(4, Pt(205, 200));
  Up(4, Pt(200, 200));
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});

  // On a drag target, leaving for another object is a drag: up and end drag, no click.
  MakeSurface("s", {200, 1000}, {200, 200});
  MakeSurface("t", {600, 1000}, {200, 200});
  Down(6, Pt(200, 1000));
  Up(6, Pt(600, 1000));
  EXPECT_EQ(events, (std::vector<std::string>{"s down 6", "s begin", "s drag", "s up 6", "s end"}));
}

TEST_F(EventRoutingTest, DragBeginsPastTheThresholdAndCarriesFrameDeltas) {
  MakeSurface("pad", {540, 960}, {1080, 1920});
  Down(1, {100, 100});
  Move(1, {104, 100});  // 4 points: still a press
  EXPECT_EQ(events, (std::vector<std::string>{"pad down 1"}));
  Move(1, {130, 100});
  Move(1, {140, 110});
  Frames(1);  // held still: no drag event
  Up(1, {150, 110});
  EXPECT_EQ(events, (std::vector<std::string>{"pad down 1", "pad begin", "pad drag", "pad drag",
                                              "pad drag", "pad up 1", "pad end"}));
  // Every drag reports its own frame's movement; a drag is never a click.
  EXPECT_EQ(dragSum, glm::vec2(26 + 10 + 10, 10));
}

TEST_F(EventRoutingTest, FingersArePressedAndReleasedEachOnTheirOwn) {
  auto& pad = MakeSurface("pad", {540, 960}, {1080, 1920});
  glm::vec2 seen{0};
  pad.onPointerDown += [&](const PointerEventData& e) { seen = e.position; };
  Step([](eng::Input& in) {
    in.FingerDown(7, {10, 20});
    in.FingerDown(8, {300, 400});
  });
  EXPECT_EQ(seen, glm::vec2(300, 400));
  ASSERT_NE(engine().GetSystem<eng::ui::EventSystem>()->Pointer(7), nullptr);
  EXPECT_EQ(engine().GetSystem<eng::ui::EventSystem>()->Pointer(7)->position, glm::vec2(10, 20));
  Up(8, {300, 400});
  Up(7, {10, 20});
  EXPECT_EQ(events, (std::vector<std::string>{"pad down 7", "pad down 8", "pad up 8", "pad click 8",
                                              "pad up 7", "pad click 7"}));
  // Down and up inside one frame is still a tap.
  events.clear();
  Step([](eng::Input& in) {
    in.FingerDown(9, {50, 50});
    in.FingerUp(9, {50, 50});
  });
  EXPECT_EQ(events, (std::vector<std::string>{"pad down 9", "pad up 9", "pad click 9"}));
}

TEST_F(EventRoutingTest, NonInteractableButtonsGetNoClick) {
  auto& off = MakeButton("off", {200, 200}, {200, 200});
  off.interactable = false;
  auto& grouped = MakeButton("grouped", {600, 200}, {200, 200});
  auto& group = grouped.sceneObject().AddComponent<eng::ui::CanvasGroup>();
  group.interactable = false;
  Frames(1);
  EXPECT_EQ(off.sceneObject().GetComponent<eng::ui::Image>()->stateTint, off.disabledColor);
  Tap(Pt(200, 200));
  Tap(Pt(600, 200));
  EXPECT_TRUE(clicks.empty());
  off.interactable = true;
  group.interactable = true;
  Tap(Pt(200, 200));
  Tap(Pt(600, 200));
  EXPECT_EQ(clicks, (std::vector<std::string>{"off", "grouped"}));
}

TEST_F(EventRoutingTest, InvisibleGroupStillBlocksWhenItBlocksRaycasts) {
  MakeButton("below", {500, 500}, {200, 200});
  auto& overlay = BoxAt("overlay", {500, 500}, {600, 600});
  auto& group = overlay.AddComponent<eng::ui::CanvasGroup>();
  group.alpha = 0;
  struct Case {
    bool blocks;
    size_t clicksAfter;
  } cases[] = {{true, 0}, {false, 1}};
  for (auto& c : cases) {
    group.blocksRaycasts = c.blocks;
    Tap(Pt(500, 500));
    EXPECT_EQ(clicks.size(), c.clicksAfter) << c.blocks;
  }
  // Deactivated, the overlay takes no part at all.
  group.blocksRaycasts = true;
  overlay.SetActive(false);
  Tap(Pt(500, 500));
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventRoutingTest, ButtonTintsWhilePressedOverIt) {
  auto& b = MakeButton("b", {300, 300}, {200, 200});
  auto* img = b.sceneObject().GetComponent<eng::ui::Image>();
  Frames(1);
  EXPECT_EQ(img->stateTint, b.normalColor);
  Down(0, Pt(300, 300));
  EXPECT_EQ(img->stateTint, b.pressedColor);
  EXPECT_TRUE(b.IsPressed());
  Move(0, Pt(700, 700));  // slid off: no longer pressed
  EXPECT_EQ(img->stateTint, b.normalColor);
  Move(0, Pt(300, 300));
  EXPECT_TRUE(b.IsPressed());
  Up(0, Pt(300, 300));
  EXPECT_EQ(img->stateTint, b.normalColor);
  // A button takes no drags, so sliding off and back on still ends in a click.
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(EventRoutingTest, ToggleFlipsOnClickAndShowsItsMark) {
  auto& o = BoxAt("toggle", {300, 300}, {200, 200});
  auto& mark = BoxAt("mark", {100, 100}, {80, 80}, &o);
  mark.GetComponent<eng::ui::Image>()->raycastTarget = false;
  auto& t = o.AddComponent<eng::ui::Toggle>();
  t.graphic = mark.GetComponent<eng::ui::Image>();
  std::vector<bool> changes;
  t.onValueChanged += [&](bool v) { changes.push_back(v); };
  t.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark.GetComponent<eng::ui::Image>()->enabled());
  Tap(Pt(300, 300));
  EXPECT_TRUE(t.isOn());
  EXPECT_TRUE(mark.GetComponent<eng::ui::Image>()->enabled());
  t.SetIsOn(true);  // no change, no event
  Tap(Pt(300, 300));
  t.interactable = false;
  Tap(Pt(300, 300));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}
