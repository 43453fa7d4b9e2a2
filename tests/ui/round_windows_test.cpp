// The round's other windows and the pause in a real headless round: the offer of more balls
// and what buying one with a rewarded video tells the round, the impact window's surround
// and buttons, and the pause overlay. Every tap goes through the UI event system.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "round_window_fixture.h"
#include "src/boss/battle_manager.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/gameplay/game_pad.h"
#include "src/online/ads_providers.h"
#include "src/ui/pause_overlay.h"
#include "src/ui/ui_manager.h"
#include "src/ui/win_buy_bullet.h"
#include "src/ui/win_pop_impact.h"

namespace {

// Adds nothing to the base component. The tests hang it on a fresh scene object only to have a
// component to hand to AddListener as the subscriber.
class Listener : public eng::Component {};

// The health is divided by ten, rounded up and multiplied by twenty: 15 gives 1.5, so 2 tenths and
// 40 balls, while 21 gives 3 and 60. An exact 10 stays at one step, a mere 0.5 still costs a whole
// one, and zero health offers nothing.
TEST(BulletOffer, RoundsTheTenthsOfTheBossHealthUpToTwentyBallsEach) {
  const std::pair<float, int32_t> cases[] = {{15, 40}, {10, 20}, {0.5f, 20}, {0, 0}, {21, 60}};
  for (const auto& [hp, balls] : cases) EXPECT_EQ(Win_BuyBullet::OfferFor(hp), balls) << hp;
}

class BuyBulletTest : public RoundWindowTest {
protected:
  // Opens the window over the round (once the boss is there, unless told) and listens.
  void OpenOffer(bool afterTheBoss = true) {
    Open("101.json");
    if (afterTheBoss) Frames(30);
    auto& l = scene().CreateObject("buy listener").AddComponent<Listener>();
    // Both vectors grow in the same call, so entry i of one belongs to entry i of the other. The
    // window has to be looked up here, at the moment of the event, because afterwards it is gone
    // in either case.
    BroadCastMessage::Eve().OnBuyBullet.AddListener(&l, [this](BuyBullet b) {
      events.push_back(b);
      windowShownAtEvent.push_back(Factory().currWin() != nullptr);
    });
    UIManager::OpenWin(WINDOW::BUY_BULLET);
    Frames(1);
  }
  AdsRevardVideo* Video() { return scene().FindFirst<AdsRevardVideo>(); }

  std::vector<BuyBullet> events;
  std::vector<bool> windowShownAtEvent;
};

TEST_F(BuyBulletTest, TheOfferIsShownForTheBossHealthAndNoneBeforeTheBoss) {
  OpenOffer();
  IBoss* boss = ctx().BattleManager->Boss();
  ASSERT_NE(boss, nullptr);
  ASSERT_GT(boss->CurrHP(), 0);
  Win_BuyBullet* win = Shown<Win_BuyBullet>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->bulletSum(), Win_BuyBullet::OfferFor(boss->CurrHP()));
  EXPECT_EQ(win->bulletCount->text, "+" + std::to_string(win->bulletSum()));
  // Merely showing the offer must not send the round any event; only buying or cancelling does.
  EXPECT_TRUE(events.empty());

  // In the round's first frames the boss is not made yet: nothing to pay for.
  OpenOffer(false);
  // The window pointer above was taken from the first opening, so this part looks its window up
  // again each time.
  ASSERT_EQ(ctx().BattleManager->Boss(), nullptr);
  ASSERT_NE(Shown<Win_BuyBullet>(), nullptr);
  EXPECT_EQ(Shown<Win_BuyBullet>()->bulletCount->text, "+0");
}

struct VideoCase {
  const char* name;
  bool closedEarly;
  // The name labels the case in failure output and also becomes the test's suffix below, so it has
  // to be unique and made of letters, digits or underscores.
  friend std::ostream& operator<<(std::ostream& o, const VideoCase& c) { return o << c.name; }
};

class BuyWithVideo : public BuyBulletTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(BuyWithVideo, BuyingClosesTheWindowThenTellsHowTheVideoEnded) {
  OpenOffer();
  // Has to be set before the tap, because both events are expected by the time Tap returns.
  Video()->closedEarly = GetParam().closedEarly;
  Win_BuyBullet* win = Shown<Win_BuyBullet>();
  ASSERT_NE(win, nullptr);
  // Copied now, since the window that knows the sum is destroyed by the purchase.
  const int32_t sum = win->bulletSum();
  ASSERT_GT(sum, 0);
  Frames(SettleFrames);
  Tap(win->buy->sceneObject());

  // One purchase makes exactly two events in this order: the start, which carries no balls, then
  // the outcome, which carries the full sum or, for a video closed early, a cancel with zero.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].isStarted);
  EXPECT_FALSE(events[0].isCanceled);
  EXPECT_EQ(events[0].value, 0);
  EXPECT_FALSE(events[1].isStarted);
  EXPECT_EQ(events[1].isCanceled, GetParam().closedEarly);
  EXPECT_EQ(events[1].value, GetParam().closedEarly ? 0 : sum);
  // The window was closed before the first word, and is gone now.
  EXPECT_EQ(windowShownAtEvent, (std::vector<bool>{false, false}));
  EXPECT_EQ(InScene<Win_BuyBullet>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Videos, BuyWithVideo,
                         ::testing::Values(VideoCase{"WatchedToTheEnd", false},
                                           VideoCase{"ClosedEarly", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BuyBulletTest, WithoutAVideoTheWindowCancelsAndClosesAsItStarts) {
  Open("101.json");
  Frames(30);
  // Removed before the window is opened, so the window finds no video when it starts.
  scene().DestroyImmediate(*Video());
  ASSERT_EQ(Video(), nullptr);
  int cancels = 0;
  auto& l = scene().CreateObject("buy listener").AddComponent<Listener>();
  BroadCastMessage::Eve().OnBuyBullet.AddListener(&l, [&](BuyBullet b) {
    // Adds one only when all three conditions hold. Together with the event count of one, this
    // proves that the single event was a plain cancel with no start before it.
    cancels += b.isCanceled && !b.isStarted && b.value == 0;
    events.push_back(b);
  });
  UIManager::OpenWin(WINDOW::BUY_BULLET);
  // A Ref instead of a raw pointer: the window destroys itself in the next frame, and the Ref then
  // tests false where a pointer would dangle.
  eng::Ref<Win_BuyBullet> win = Shown<Win_BuyBullet>();
  ASSERT_TRUE(win);
  Frames(1);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(win);
  EXPECT_EQ(Factory().currWin(), nullptr);
}

class ImpactWindowTest : public RoundWindowTest {
protected:
  Win_PopImpact& OpenImpact() {
    Open("101.json");
    Frames(30);
    UIManager::OpenWin(WINDOW::GAME_PAUSE_IMPACT);
    Frames(SettleFrames);
    return *Shown<Win_PopImpact>();
  }
  // A point of the panel that is no button: the middle of its ribbon.
  glm::vec2 PanelPoint(Win_PopImpact& w) {
    return uitest::ScreenCentre(*w.sceneObject().FindChild("Panel/Ribbon"));
  }
};

TEST_F(ImpactWindowTest, TappingAroundTheWindowLetsTheRoundRunOnAndTheWindowStays) {
  Win_PopImpact& win = OpenImpact();
  // Raised by hand so that each tap's effect can be seen: the panel and the continue button must
  // leave it set, and only the tap outside may clear it.
  G::isPause = true;
  Frames(1);
  uitest::TapAt(engine(), PanelPoint(win));
  EXPECT_TRUE(G::isPause) << "a tap on the panel is no tap around it";
  Tap(win.btnContinue->sceneObject());
  EXPECT_TRUE(G::isPause) << "continue has no action";

  // Below the panel, near the bottom of the screen.
  uitest::TapAt(engine(), {engine().screen().width * 0.5f, 40});
  EXPECT_FALSE(G::isPause);
  EXPECT_EQ(Shown<Win_PopImpact>(), &win);
}

struct ImpactButton {
  const char* name;
  // A pointer to member lets the case table name a button before any window exists; the test
  // applies it to the window it has opened.
  eng::Ref<eng::ui::Button> Win_PopImpact::*button;
  const char* leadsTo;
  friend std::ostream& operator<<(std::ostream& o, const ImpactButton& c) { return o << c.name; }
};

class ImpactButtons : public ImpactWindowTest,
                      public ::testing::WithParamInterface<ImpactButton> {};

TEST_P(ImpactButtons, LeadWhereTheySay) {
  Win_PopImpact& win = OpenImpact();
  // Repeat loads the scene of the same name, so the name alone cannot show a reload. This Ref goes
  // empty only when the old round's context is destroyed.
  eng::Ref<GameContext> round = &ctx();
  Tap((win.*GetParam().button)->sceneObject());
  EXPECT_EQ(engine().scenes().activeName(), GetParam().leadsTo);
  EXPECT_FALSE(round) << "the round scene was not replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ImpactButtons,
    ::testing::Values(ImpactButton{"Repeat", &Win_PopImpact::btnRepeat, SceneNames::Game},
                      ImpactButton{"MainMenu", &Win_PopImpact::btnMainMenu, SceneNames::Start}),
    [](const auto& c) { return std::string(c.param.name); });

struct PauseCase {
  const char* name;
  bool byEscape;  // else the window loses focus
  friend std::ostream& operator<<(std::ostream& o, const PauseCase& c) { return o << c.name; }
};

class PauseOverlayTest : public RoundWindowTest, public ::testing::WithParamInterface<PauseCase> {
protected:
  PauseOverlay& Overlay() { return *scene().FindFirst<PauseOverlay>(); }
  // Asks the overlay's own object, since the component can be found in the scene even while
  // nothing is shown.
  bool Showing() { return Overlay().overlay->activeInHierarchy(); }
  void Pause() {
    if (GetParam().byEscape) {
      // The key stays down for one whole frame, so the press is seen before the release is
      // injected.
      engine().InjectInput([](eng::Input& in) { in.KeyDown("escape"); });
      Frames(1);
      engine().InjectInput([](eng::Input& in) { in.KeyUp("escape"); });
    } else {
      engine().SendApplicationPause(true);
    }
    Frames(1);
  }
};

TEST_P(PauseOverlayTest, ShowsWhilePausedTakesEveryTapAndResumeClearsTheFlag) {
  Open("101.json");
  Frames(30);
  EXPECT_FALSE(Showing());
  Pause();
  ASSERT_TRUE(G::isPause);
  Frames(SettleFrames);
  EXPECT_TRUE(Showing());
  float z = PlayerZ();

  // A finger on the veil reaches neither the touch surface nor the resume button.
  glm::vec2 veil{engine().screen().width * 0.5f, engine().screen().height * 0.85f};
  // Pressed and released by hand instead of with Tap, because the touch surface must be checked
  // while the finger is still down.
  engine().InjectInput([veil](eng::Input& in) { in.FingerDown(uitest::TapFinger, veil); });
  Frames(1);
  EXPECT_FALSE(ctx().GamePad->isHolding());
  engine().InjectInput([veil](eng::Input& in) { in.FingerUp(uitest::TapFinger, veil); });
  Frames(1);
  EXPECT_TRUE(G::isPause);
  EXPECT_EQ(PlayerZ(), z) << "the round ran on under the pause";

  Tap(Overlay().resume->sceneObject());
  EXPECT_FALSE(G::isPause);
  Frames(1);
  EXPECT_FALSE(Showing());
  Frames(10);
  // Compared with the position taken during the pause, this shows that the ride itself resumed and
  // not just the flag.
  EXPECT_GT(PlayerZ(), z);
}

TEST_P(PauseOverlayTest, GivesWayToAWindowAndIsNoWindowItself) {
  Open("101.json");
  Frames(30);
  UIManager::OpenWin(WINDOW::GAME_PAUSE_IMPACT);
  Win_PopImpact* win = Shown<Win_PopImpact>();
  ASSERT_NE(win, nullptr);
  Pause();
  ASSERT_TRUE(G::isPause);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Shown<Win_PopImpact>(), win);
  // This value closes the current window and opens no other. The pause flag is still set, so the
  // overlay now has the screen to itself.
  UIManager::OpenWin(WINDOW::__end);
  Frames(2);
  EXPECT_TRUE(Showing());
  // The one line comes from the impact window; neither the overlay nor the closing call may log an
  // opening.
  EXPECT_EQ(log->Count("UIManager> open"), 1);
}

INSTANTIATE_TEST_SUITE_P(Triggers, PauseOverlayTest,
                         ::testing::Values(PauseCase{"Escape", true},
                                           PauseCase{"FocusLost", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
