// The window manager in a small scene of its own: one window at a time, __end closes, a
// reopened window is a fresh clone, a button of the window may open the next one and its
// handler runs on, a scene without a factory ignores every call, and the scene's first
// window opens once the scene has started. Buttons are tapped through the UI event system.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "src/ui/canvas_hud.h"
#include "src/ui/ui_manager.h"
#include "src/ui/win_factory.h"
#include "support/engine_fixture.h"
#include "ui_tap.h"

namespace {

// A window as the game's are made: it closes by destroying its own object.
class TestWindow : public eng::Component, public IWindow {
public:
  // BuildWindow fills this for each clone, so a test reaches the button of exactly the window it
  // holds, with no search by name.
  eng::Ref<eng::ui::Button> button;
  // The template writes 1 here. A test may change it to tell a window that has been used from a
  // fresh clone.
  int mark = 0;
  void DestroyWindow() override { scene().Destroy(sceneObject()); }
};

class TestPresenter : public eng::Component, public IWinPresenter {
public:
  // Keeps one entry per Init call, in order, so a test can check how often Init ran on this clone
  // as well as what it was given.
  std::vector<eng::Json> inits;
  void Init(const eng::Json& data) override { inits.push_back(data); }
};

constexpr const char* WinA = "test_window_a";
constexpr const char* WinB = "test_window_b";
constexpr const char* WinP = "test_window_presented";

// A full-canvas window with a button in its middle; the template sets mark to 1.
eng::SceneObject& BuildWindow(eng::Scene& scene, eng::SceneObject* parent, const char* name,
                              bool presenter) {
  eng::SceneObject& root = scene.CreateObject(name, parent);
  root.AddComponent<eng::ui::RectTransform>().Stretch();
  root.AddComponent<eng::ui::Image>();
  auto& win = root.AddComponent<TestWindow>();
  win.mark = 1;
  // The presenter sits on the window's own root object. Without it the factory is expected to
  // report no presenter at all.
  if (presenter) root.AddComponent<TestPresenter>();
  eng::SceneObject& b = scene.CreateObject("Button", &root);
  b.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {300, 200});
  b.AddComponent<eng::ui::Image>();
  win.button = &b.AddComponent<eng::ui::Button>();
  return root;
}

void RegisterTemplates() {
  // The fixture's constructor runs again for each test, while the registered templates outlast a
  // test. The three are registered together, so finding the first one stands for all of them; a
  // template added later belongs below this check too.
  if (eng::Templates::Has(WinA)) return;
  eng::Templates::Register(WinA, [](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
    return BuildWindow(s, p, WinA, false);
  });
  eng::Templates::Register(WinB, [](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
    return BuildWindow(s, p, WinB, false);
  });
  eng::Templates::Register(WinP, [](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
    return BuildWindow(s, p, WinP, true);
  });
}

class WindowsTest : public EngineTest {
protected:
  // GoogleTest builds a new fixture for each test, so each one starts from an empty scene. The UI
  // is installed on the engine that BootEmpty has brought up, hence the order.
  WindowsTest() {
    RegisterTemplates();
    BootEmpty();
    eng::ui::Install(engine());
  }

  // The scene's canvas and its factory: A answers GAME_VICTORY, B GAME_DEFEAT and the
  // presented one MAIN_MENU.
  WinFactory& BuildScene() {
    eng::SceneObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<eng::ui::Canvas>();
    canvas.AddComponent<eng::ui::RectTransform>().Stretch();
    auto& f = scene().CreateObject("Windows").AddComponent<WinFactory>();
    f.windows = {
        {WINDOW::GAME_VICTORY, WinA}, {WINDOW::GAME_DEFEAT, WinB}, {WINDOW::MAIN_MENU, WinP}};
    return f;
  }
  // Gives null both when no window is open and when the open one is not a TestWindow, so a null
  // check after this call covers both cases.
  TestWindow* Current(WinFactory& f) { return dynamic_cast<TestWindow*>(f.currWin()); }
  // A closed window stays whole until its frame ends, so a count means something only after a
  // frame has run since the last open or close.
  int WindowsInScene() { return int(scene().FindAll<TestWindow>().size()); }
};

TEST_F(WindowsTest, ClosingWithEndLeavesNoWindowAndLogsOnlyTheOpening) {
  WinFactory& f = BuildScene();
  Frames(1);
  UIManager::OpenWin(WINDOW::GAME_VICTORY);
  Frames(1);
  // Held as a Ref and not as a plain pointer, because the test later asks whether the window is
  // gone, and a Ref reads as false by then.
  eng::Ref<TestWindow> shown = Current(f);
  ASSERT_TRUE(shown);
  EXPECT_EQ(&shown->sceneObject().transform().parent()->sceneObject(), f.currCanvas());
  EXPECT_EQ(UIManager::winFactory(), &f);

  UIManager::OpenWin(WINDOW::__end);
  // The factory must let go of the window at once, before any frame runs. The object itself is
  // checked only after the next frame.
  EXPECT_EQ(f.currWin(), nullptr);
  Frames(1);
  EXPECT_FALSE(shown);
  EXPECT_EQ(WindowsInScene(), 0);
  EXPECT_EQ(log->Count("UIManager> open GAME_VICTORY"), 1);
  // This shorter text matches a log line for any window. One match here and one for GAME_VICTORY
  // above mean that closing with __end logged no opening.
  EXPECT_EQ(log->Count("UIManager> open"), 1);
}

TEST_F(WindowsTest, OpeningTheSameWindowAgainMakesAFreshClone) {
  WinFactory& f = BuildScene();
  Frames(1);
  UIManager::OpenWin(WINDOW::GAME_VICTORY);
  eng::Ref<TestWindow> first = Current(f);
  ASSERT_TRUE(first);
  // Both the window and its child button are changed, so a reopened window that kept old state
  // would be caught at either level.
  first->mark = 5;
  first->button->interactable = false;

  UIManager::OpenWin(WINDOW::GAME_VICTORY);
  eng::Ref<TestWindow> second = Current(f);
  ASSERT_TRUE(second);
  EXPECT_NE(second.Get(), first.Get());
  // The 1 comes from the template; a reused window would still read 5.
  EXPECT_EQ(second->mark, 1);
  EXPECT_TRUE(second->button->interactable);
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(WindowsInScene(), 1);
  EXPECT_EQ(log->Count("UIManager> open GAME_VICTORY"), 2);
}

TEST_F(WindowsTest, AButtonOfTheWindowOpensTheNextAndItsHandlerRunsOn) {
  WinFactory& f = BuildScene();
  Frames(1);
  UIManager::OpenWin(WINDOW::GAME_VICTORY);
  Frames(1);
  eng::Ref<TestWindow> a = Current(f);
  ASSERT_TRUE(a);
  // Three outcomes are kept apart: empty means the handler never ran, false that its window had
  // gone, true that the window was still alive after the open.
  std::optional<bool> aliveAfterOpen;
  int after = 0;
  // The handler makes a Ref from this plain pointer after the next window has opened. That is
  // valid only because the old object is kept until the frame ends.
  TestWindow* self = a.Get();
  a->button->onClick += [&, self] {
    UIManager::OpenWin(WINDOW::GAME_DEFEAT);
    // The rest of the handler: its own window is still whole until the frame ends.
    eng::Ref<TestWindow> me = self;
    aliveAfterOpen = bool(me);
    after = me ? me->mark + 10 : -1;
  };

  uitest::Tap(engine(), a->button->sceneObject());
  ASSERT_TRUE(aliveAfterOpen.has_value()) << "the tap did not reach the button";
  EXPECT_TRUE(*aliveAfterOpen);
  // The template's 1 plus 10 gives 11, read from the old window after the new one opened. A -1
  // would mean the Ref was empty.
  EXPECT_EQ(after, 11);
  EXPECT_FALSE(a);
  TestWindow* b = Current(f);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->sceneObject().name, WinB);
  EXPECT_EQ(WindowsInScene(), 1);
}

TEST_F(WindowsTest, WithoutAFactoryEveryCallDoesNothing) {
  // A factory of a scene that was left is never reached: the call looks again.
  BuildScene();
  Frames(1);
  // Opening a window here makes the manager reach this scene's factory first, so a pointer kept
  // past the scene change would show up below.
  UIManager::OpenWin(WINDOW::GAME_VICTORY);
  engine().scenes().Register("bare", [](eng::Scene& s) { s.CreateObject("Canvas"); });
  engine().scenes().Load("bare");
  Frames(1);
  // Counted after the frame that settles the load, and the log is cleared next, so the checks at
  // the end see only what the OpenWin calls did.
  size_t objects = scene().objectCount();
  log->Clear();

  for (WINDOW w : {WINDOW::GAME_VICTORY, WINDOW::GAME_DEFEAT, WINDOW::__end})
    UIManager::OpenWin(w, eng::Json{{"x", 1}});
  Frames(1);
  EXPECT_EQ(UIManager::winFactory(), nullptr);
  EXPECT_EQ(scene().objectCount(), objects);
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(WindowsTest, TheWindowsPresenterGetsTheDataOfItsOpening) {
  WinFactory& f = BuildScene();
  Frames(1);
  UIManager::OpenWin(WINDOW::MAIN_MENU, eng::Json{{"stage", 3}});
  // No frame runs between the opening and this read: the presenter must exist and have had its
  // data by the time OpenWin returns.
  auto* p = dynamic_cast<TestPresenter*>(f.currPresenter());
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->inits.size(), 1u);
  EXPECT_EQ(p->inits[0], (eng::Json{{"stage", 3}}));
  UIManager::OpenWin(WINDOW::MAIN_MENU);
  auto* fresh = dynamic_cast<TestPresenter*>(f.currPresenter());
  ASSERT_NE(fresh, nullptr);
  // After the second opening p serves only as an address to compare; it is not read through again.
  EXPECT_NE(fresh, p);
  ASSERT_EQ(fresh->inits.size(), 1u);
  // An opening without data must hand over a null value, not the stage 3 of the opening before it.
  EXPECT_TRUE(fresh->inits[0].is_null());
  UIManager::OpenWin(WINDOW::GAME_VICTORY);
  EXPECT_EQ(f.currPresenter(), nullptr);
}

TEST_F(WindowsTest, TheScenesFirstWindowOpensOnceTheSceneHasStarted) {
  // The start window's holder comes before the factory it needs.
  auto& hud = scene().CreateObject("Hud").AddComponent<CanvasHUD>();
  // Set before the first frame, because the holder acts on it when the scene starts.
  hud.openOnStartScene = WINDOW::GAME_DEFEAT;
  WinFactory& f = BuildScene();
  EXPECT_EQ(f.currWin(), nullptr);
  Frames(1);
  ASSERT_NE(Current(f), nullptr);
  EXPECT_EQ(Current(f)->sceneObject().name, WinB);
  EXPECT_EQ(log->Count("UIManager> open GAME_DEFEAT"), 1);
}

TEST_F(WindowsTest, TheDefaultFirstWindowIsNone) {
  EXPECT_EQ(scene().CreateObject("Hud").AddComponent<CanvasHUD>().openOnStartScene, WINDOW::__end);
  WinFactory& f = BuildScene();
  Frames(1);
  EXPECT_EQ(f.currWin(), nullptr);
  EXPECT_EQ(WindowsInScene(), 0);
  EXPECT_EQ(log->Count("UIManager> open"), 0);
}

TEST(WindowName, EachMemberReadsAsItsName) {
  // The last entry casts 3, a value without a name of its own, which must read as its digits.
  const std::pair<WINDOW, const char*> names[] = {{WINDOW::MAIN_MENU, "MAIN_MENU"},
                                                  {WINDOW::STAGE_SELECT_GRID, "STAGE_SELECT_GRID"},
                                                  {WINDOW::GAME_PAUSE_IMPACT, "GAME_PAUSE_IMPACT"},
                                                  {WINDOW::BUY_BULLET, "BUY_BULLET"},
                                                  {WINDOW::GAME_DEFEAT, "GAME_DEFEAT"},
                                                  {WINDOW::GAME_VICTORY, "GAME_VICTORY"},
                                                  {WINDOW::PROPS_MENU, "PROPS_MENU"},
                                                  {WINDOW::__end, "__end"},
                                                  {WINDOW(3), "3"}};
  for (const auto& [w, name] : names) EXPECT_EQ(WindowName(w), name);
}

}  // namespace
