// The four kit panels from their templates: each fits its box, its buttons raise its events
// once it has started (tapped through the UI event system), and it shows what it is told.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "editor/kit_fixture.h"
#include "engine/object/templates.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "src/editor/ed_tk_hmove_hud.h"
#include "src/editor/ed_tk_lazer_hud.h"
#include "src/editor/ed_tk_simple_hud.h"
#include "src/editor/ed_tk_walk_ball_hud.h"

namespace {

// Shows one panel template at a time on the fixture's canvas, with no tool kit behind it, so a
// panel's layout, events and texts are tested apart from what a kit does with them. Show makes the
// panel and runs a frame, which it needs before its buttons respond. A test then hooks Count or
// CountValue callbacks to the panel's events, taps children by name, and compares the tallies in
// raised with the expected map. Texts and the draw switch are checked by calling the panel's
// setters or tapping it and reading its children back.
class KitPanels : public KitTest {
protected:
  // A fresh copy of a panel template on the canvas, started.
  eng::SceneObject& Show(const char* name) {
    eng::SceneObject* panel = eng::Templates::Instantiate(name, scene(), canvas);
    EXPECT_NE(panel, nullptr) << name;
    Frames(1);
    return *panel;
  }
  void TapChild(eng::SceneObject& panel, const std::string& child) {
    eng::SceneObject* b = panel.FindChild(child);
    ASSERT_NE(b, nullptr) << child;
    uitest::Tap(engine(), *b);
  }
  static std::string TextOf(eng::SceneObject& panel, const char* child) {
    // Neither the child nor its Text is checked for null, so the name passed must be that of an
    // existing text child.
    return panel.FindChild(child)->GetComponent<eng::ui::Text>()->text;
  }
  // What the events raised, as "event(value)" counts.
  std::map<std::string, int> raised;
  std::function<void()> Count(const std::string& what) {
    // The name is captured by value because the callback outlives this call. It also holds this,
    // so it must not be raised after the fixture is gone.
    return [this, what] { ++raised[what]; };
  }
  std::function<void(int)> CountValue(const std::string& what) {
    // The value becomes part of the key, so raising -1 on "dir" counts under "dir(-1)", apart from
    // "dir(1)".
    return [this, what](int v) { ++raised[what + "(" + std::to_string(v) + ")"]; };
  }
};

TEST_F(KitPanels, EveryPanelFitsItsBoxWithItsPartsInsideAndNoTwoControlsOverlapping) {
  for (const char* name : {EdTkFactory::SimpleHUD, EdTkFactory::HMoveHUD, EdTkFactory::LazerHUD,
                           EdTkFactory::WalkBallHUD}) {
    SCOPED_TRACE(name);
    eng::SceneObject& panel = Show(name);
    auto* rect = panel.GetComponent<eng::ui::RectTransform>();
    EXPECT_EQ(rect->Size(),
              glm::vec2(EditorKitTemplates::PanelWidth, EditorKitTemplates::PanelHeight));
    eng::ui::Rect box = rect->WorldRect();
    for (auto* part : panel.GetComponentsInChildren<eng::ui::Graphic>()) {
      eng::ui::Rect r = part->sceneObject().GetComponent<eng::ui::RectTransform>()->WorldRect();
      EXPECT_TRUE(box.Contains(r.min) && box.Contains(r.max)) << part->sceneObject().name;
    }
    // Every pair of tappable parts is compared once, since j starts after i. Plain graphics are
    // left out because a label may well lie on its button.
    auto controls = panel.GetComponentsInChildren<eng::ui::Selectable>();
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        eng::ui::Rect a =
            controls[i]->sceneObject().GetComponent<eng::ui::RectTransform>()->WorldRect();
        eng::ui::Rect b =
            controls[j]->sceneObject().GetComponent<eng::ui::RectTransform>()->WorldRect();
        // Two boxes are apart when one ends before the other begins on either axis. The comparison
        // is <=, so controls that share an edge still pass.
        bool apart =
            a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
        EXPECT_TRUE(apart) << controls[i]->sceneObject().name << " and "
                           << controls[j]->sceneObject().name;
      }
    scene().DestroyImmediate(panel);
  }
}

TEST_F(KitPanels, MoverButtonsRaiseDirectionSpeedAndCreate) {
  eng::SceneObject& panel = Show(EdTkFactory::HMoveHUD);
  auto* hud = panel.GetComponent<EdTkHMoveHUD>();
  hud->OnChangeDir() += CountValue("dir");
  hud->OnChangeSpeed() += CountValue("speed");
  hud->OnCreate() += Count("create");
  for (const char* b : {"DirLeft", "DirRight", "DirRight", "SpeedInc", "SpeedDec", "Create"})
    TapChild(panel, b);
  // Whole maps are compared, so an event with an unexpected value fails the test as surely as a
  // missing one. The two DirRight taps give "dir(1)" a count of 2.
  EXPECT_EQ(raised,
            (std::map<std::string, int>{
                {"dir(-1)", 1}, {"dir(1)", 2}, {"speed(1)", 1}, {"speed(-1)", 1}, {"create", 1}}));
}

TEST_F(KitPanels, MoverShowsTheDirectionBySignAndTheSpeedBySize) {
  eng::SceneObject& panel = Show(EdTkFactory::HMoveHUD);
  auto* hud = panel.GetComponent<EdTkHMoveHUD>();
  EXPECT_EQ(TextOf(panel, "TextDir"), "left") << "the kit's start, before any change";
  EXPECT_EQ(TextOf(panel, "TextSpeed"), "low");
  struct Case {
    int speed;
    const char* dir;
    const char* size;
  };
  // One signed number feeds both texts: -2 is below zero, so "left", and its size 2 reads "mid".
  // Zero counts as "right" and "low". The texts must match letter for letter, "hight" included.
  const Case cases[] = {{-2, "left", "mid"},
                        {1, "right", "low"},
                        {-3, "left", "hight"},
                        {3, "right", "hight"},
                        {0, "right", "low"}};
  for (const Case& c : cases) {
    hud->SetSpeed(c.speed);
    EXPECT_EQ(TextOf(panel, "TextDir"), c.dir) << c.speed;
    EXPECT_EQ(TextOf(panel, "TextSpeed"), c.size) << c.speed;
  }
}

TEST_F(KitPanels, LaserButtonsRaiseThePointsAndCreateAndNothingRaisesTheTimes) {
  eng::SceneObject& panel = Show(EdTkFactory::LazerHUD);
  auto* hud = panel.GetComponent<EdTkLazerHUD>();
  hud->OnPlaceAPoint() += Count("A");
  hud->OnPlaceBPoint() += Count("B");
  hud->OnCreate() += Count("create");
  hud->OnChangeOnTime() += CountValue("on");
  hud->OnChangeOffTime() += CountValue("off");
  // The time events are hooked before these calls, so a setter that raised its event would add an
  // "on(5)" or "off(5)" key and break the comparison below.
  hud->SetOnTime(5);
  hud->SetOffTime(5);
  for (const char* b : {"PointA", "PointB", "PointB", "Create"}) TapChild(panel, b);
  EXPECT_EQ(raised, (std::map<std::string, int>{{"A", 1}, {"B", 2}, {"create", 1}}));
}

TEST_F(KitPanels, WalkingBallButtonsRaiseTheirEventsAndItsSpeedReadsLowMidHi) {
  eng::SceneObject& panel = Show(EdTkFactory::WalkBallHUD);
  auto* hud = panel.GetComponent<EdTkWalkBallHUD>();
  hud->OnSpeedDec() += Count("dec");
  hud->OnSpeedInc() += Count("inc");
  hud->OnPlaceAPoint() += Count("A");
  hud->OnPlaceBPoint() += Count("B");
  hud->OnCreate() += Count("create");
  for (const char* b : {"SpeedDec", "SpeedInc", "SpeedInc", "PointA", "PointB", "Create"})
    TapChild(panel, b);
  EXPECT_EQ(raised, (std::map<std::string, int>{
                        {"dec", 1}, {"inc", 2}, {"A", 1}, {"B", 1}, {"create", 1}}));
  struct Case {
    int speed;
    const char* shown;
  };
  // 0 and 4 leave what was shown before.
  const Case cases[] = {{2, "mid"}, {0, "mid"}, {3, "hi"}, {4, "hi"}, {1, "low"}, {-1, "low"}};
  // One panel takes the rows in turn, so their order is part of the expectation: with the 0 row
  // moved to the front it would be compared with the starting text.
  for (const Case& c : cases) {
    hud->SetSpeed(c.speed);
    EXPECT_EQ(TextOf(panel, "SpeedText"), c.shown) << c.speed;
  }
}

TEST_F(KitPanels, SimpleDrawSwitchStartsOffAndEachTapFlipsTheModeAndItsLook) {
  eng::SceneObject& panel = Show(EdTkFactory::SimpleHUD);
  auto* hud = panel.GetComponent<EdTkSimpleHUD>();
  auto* toggle = panel.FindChild("DrawToggle")->GetComponent<eng::ui::Toggle>();
  hud->OnChangeState() += Count("state");
  EXPECT_FALSE(hud->isDrawMode());
  EXPECT_FALSE(toggle->graphic->enabled()) << "the lit face shows only while drawing";
  for (bool on : {true, false, true}) {
    TapChild(panel, "DrawToggle");
    EXPECT_EQ(hud->isDrawMode(), on);
    EXPECT_EQ(toggle->graphic->enabled(), on);
  }
  // The event comes once per tap, when switching off as well as on. If it had not been raised at
  // all, the lookup would add the key and read 0.
  EXPECT_EQ(raised["state"], 3);
}

}  // namespace
