// The round's result flows in a real headless round of stage 101: the robot rides into the
// first obstacle or the autoplay wins the fight, the result window opens after the delay the
// game tuning gives, and its buttons, tapped through the UI event system, load the scene
// that follows (the menu, or the editor after a test round).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/random/random.h"
#include "round_window_fixture.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/scene_loader.h"
#include "src/gameplay/coin_manager.h"
#include "src/ui/ui_manager.h"
#include "src/ui/win_defeat.h"
#include "src/ui/win_pop_impact.h"
#include "src/ui/win_victory.h"

namespace {

std::string ActiveScene(eng::Engine& e) { return e.scenes().activeName(); }

struct CrashCase {
  bool testRound;
  const char* restartLeadsTo;
  friend std::ostream& operator<<(std::ostream& o, const CrashCase& c) {
    return o << (c.testRound ? "test round" : "played round");
  }
};

class CrashLoop : public RoundWindowTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashLoop, TheDefeatWindowOpensAfterTheDelayAndRestartLeavesTheRound) {
  Open("101.json", GetParam().testRound);
  ASSERT_TRUE(RideIntoTheFirstObstacle());
  EXPECT_EQ(Factory().currWin(), nullptr);
  const int delay = FramesOf(ConfDB::game.tm_ow_impact);
  ASSERT_GT(delay, 0);
  int took = FramesUntilAWindow(delay + 30);
  EXPECT_NEAR(took, delay, 2);
  Win_Defeat* win = Shown<Win_Defeat>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(log->Count("UIManager> open GAME_DEFEAT"), 1);
  Frames(SettleFrames);

  // The next button has no action: the round and its window stay.
  Tap(win->next->sceneObject());
  EXPECT_EQ(ActiveScene(engine()), SceneNames::Game);
  ASSERT_EQ(Shown<Win_Defeat>(), win);

  Tap(win->restart->sceneObject());
  EXPECT_EQ(ActiveScene(engine()), GetParam().restartLeadsTo);
}

INSTANTIATE_TEST_SUITE_P(Rounds, CrashLoop,
                         ::testing::Values(CrashCase{false, SceneNames::Start},
                                           CrashCase{true, SceneNames::Editor}),
                         [](const auto& c) { return c.param.testRound ? "TestRound" : "Played"; });

class RoundFlowTest : public RoundWindowTest {};

// Even after a test round from the editor, the victory window leads to the menu.
TEST_F(RoundFlowTest, AWonRoundShowsItsAwardAndNextLeadsToTheMenu) {
  auto& driver = engine().AddSystem<AutoplayDriver>();
  Open("101.json", true);
  for (int i = 0; i < 6000 && gameOverTrue + gameOverFalse + impacts == 0; ++i) Frames(1);
  ASSERT_EQ(gameOverTrue, 1) << "the autoplay did not win: impacts " << impacts;
  EXPECT_EQ(Factory().currWin(), nullptr);
  const int delay = FramesOf(ConfDB::game.tm_ow_victory);
  EXPECT_NEAR(FramesUntilAWindow(delay + 30), delay, 2);
  Win_Victory* win = Shown<Win_Victory>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(Interstitials(), 0) << "the shipped tuning asks for no advert";

  Frames(FramesOf(Win_Victory::CountUpTime) + SettleFrames);
  const int32_t award = ctx().CoinManager->PrintCount();
  EXPECT_GT(award, 0);
  EXPECT_EQ(win->coinAward->text, std::to_string(award));
  int taps = driver.taps();
  ASSERT_EQ(ActiveScene(engine()), SceneNames::Game);
  Tap(win->nextBtn->sceneObject());
  EXPECT_EQ(driver.taps(), taps) << "the autoplay tapped after the fight";
  EXPECT_EQ(ActiveScene(engine()), SceneNames::Start);
}

struct AdvertCase {
  const char* name;
  float victoryChance, killedChance;
  bool killed;  // the boss's shot ends the round, else the boss's death
  int interstitials;
  friend std::ostream& operator<<(std::ostream& o, const AdvertCase& c) { return o << c.name; }
};

class AdvertChance : public RoundWindowTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertChance, TheWindowOpensWithAnAdvertByTheChance) {
  const AdvertCase& c = GetParam();
  Open("101.json");
  ConfDB::game.ads_inter_p_victory = c.victoryChance;
  ConfDB::game.ads_inter_p_killed = c.killedChance;
  eng::Random::Seed(7);
  Frames(30);
  auto& eve = BroadCastMessage::Eve();
  if (c.killed)
    eve.OnPlayerKilled.FireEvent(nullptr);
  else
    eve.OnBossKilled.FireEvent(nullptr);
  const int delay = FramesOf(c.killed ? ConfDB::game.tm_ow_killed : ConfDB::game.tm_ow_victory);
  Frames(delay - 3);
  EXPECT_EQ(Factory().currWin(), nullptr);
  EXPECT_EQ(Interstitials(), 0);
  Frames(6);
  if (c.killed)
    EXPECT_NE(Shown<Win_Defeat>(), nullptr);
  else
    EXPECT_NE(Shown<Win_Victory>(), nullptr);
  // The round carries the advert stand-in, which shows every advert in full at once.
  EXPECT_EQ(Interstitials(true), c.interstitials);
  EXPECT_EQ(Interstitials(), c.interstitials);
}

INSTANTIATE_TEST_SUITE_P(Chances, AdvertChance,
                         ::testing::Values(AdvertCase{"VictoryNever", 0, 1, false, 0},
                                           AdvertCase{"VictoryAlways", 1, 0, false, 1},
                                           AdvertCase{"KilledAlways", 0, 1, true, 1},
                                           AdvertCase{"KilledNever", 1, 0, true, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(RoundFlowTest, AnImpactClosesTheOpenWindowAtOnceAndTheDefeatWindowFollows) {
  Open("101.json");
  Frames(30);
  UIManager::OpenWin(WINDOW::GAME_PAUSE_IMPACT);
  Frames(1);
  ASSERT_NE(Shown<Win_PopImpact>(), nullptr);
  ASSERT_TRUE(RideIntoTheFirstObstacle());
  EXPECT_EQ(Factory().currWin(), nullptr);
  Frames(1);
  EXPECT_EQ(InScene<Win_PopImpact>(), 0);
  const int delay = FramesOf(ConfDB::game.tm_ow_impact);
  EXPECT_NEAR(FramesUntilAWindow(delay + 30), delay - 1, 2);
  EXPECT_NE(Shown<Win_Defeat>(), nullptr);
}

// The wait for the window belongs to the round: a round reloaded meanwhile (as the impact
// window's repeat does) must not get the old round's defeat window.
TEST_F(RoundFlowTest, ARoundLeftBeforeItsWindowIsDueOpensNothingInTheNext) {
  Open("101.json");
  ASSERT_TRUE(RideIntoTheFirstObstacle());
  eng::Ref<GameContext> old = &ctx();
  SceneLoader::Game();
  Frames(2);
  ASSERT_FALSE(old) << "the round was not reloaded";
  Frames(FramesOf(ConfDB::game.tm_ow_impact) + 30);
  EXPECT_EQ(impacts, 1);
  EXPECT_EQ(Factory().currWin(), nullptr);
  EXPECT_EQ(log->Count("UIManager> open"), 0);
}

}  // namespace
