// The fight at the end of a real round: the robot is put just before the finish line with
// the balls a test gives it, and the finger on the touch surface throws them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/text_mesh.h"
#include "src/boss/anima_events.h"
#include "src/boss/battle_manager.h"
#include "src/boss/boss_ring_model.h"
#include "src/boss/boss_view.h"
#include "src/boss/player_fight.h"
#include "src/boss/ring_rotator.h"
#include "src/config/boss_info.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/stage_group_info.h"
#include "support/round_fixture.h"

std::ostream& operator<<(std::ostream& o, const PlayerShot& s) {
  return o << "{" << s.isMissShot << "," << s.isFirstMissShot << "}";
}

namespace {

class Listener : public eng::Component {};

class FightTest : public RoundTest {
protected:
  // Opens the stage and listens to the fight's channels.
  void OpenFight(const std::string& stage = "101.json") {
    Open(stage);
    auto& l = scene().CreateObject("fight listener").AddComponent<Listener>();
    auto& eve = BroadCastMessage::Eve();
    eve.OnPlayerShot.AddListener(&l, [this](PlayerShot s) { shots.push_back(s); });
    eve.OnBossShot.AddListener(&l, [this](EmtyDataPtr) { ++bossShots; });
    eve.OnPlayerKilled.AddListener(&l, [this](EmtyDataPtr) { ++killed; });
    eve.OnBossKilled.AddListener(&l, [this](EmtyDataPtr) { ++bossKilled; });
    Frames(30);  // the boss is made 0.3 s after the start
    ASSERT_NE(Boss(), nullptr);
  }
  BossView& View() { return *Boss()->view; }
  int Throws() const {
    int n = 0;
    for (const PlayerShot& s : shots) n += !s.isMissShot;
    return n;
  }
  // Frames until the event count reaches want (or the limit).
  bool WaitFor(const int& count, int want, int maxFrames) {
    for (int i = 0; i < maxFrames && count < want; ++i) Frames(1);
    return count >= want;
  }

  std::vector<PlayerShot> shots;
  int bossShots = 0, killed = 0, bossKilled = 0;
};

TEST_F(FightTest, TheBossStandsBeyondTheFinishWithHealthFromTheStagesCoins) {
  OpenFight();
  const BossRingModel& boss = *Boss();
  EXPECT_FLOAT_EQ(boss.MaxHP(),
                  BossRingModel::HealthFor(ctx().BossInfo->hp, ctx().BallsManager->TotalCount()));
  EXPECT_EQ(boss.CurrHP(), boss.MaxHP());
  EXPECT_FLOAT_EQ(boss.transform().position().z, ctx().TripManager->FinishDist() + 30);
  EXPECT_EQ(boss.sceneObject().GetComponentsInChildren<RingRotator>(true).size(),
            ctx().BossInfo->brona.size());
}

TEST_F(FightTest, PressesDuringTheRunThrowNothing) {
  OpenFight();
  GiveBalls(3);
  for (int i = 0; i < 5; ++i) {
    Tap();
    Frames(20);
  }
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(ctx().BallsManager->CurrCount, 3);
}

TEST_F(FightTest, ThrowSignalsFollowTheStackDownToTheMisses) {
  OpenFight();
  GiveBalls(3);
  ReachTheStop();
  for (int i = 0; i < 4; ++i) {
    Tap();
    Frames(15);  // more than the throw period
  }
  std::vector<PlayerShot> want = {
      {false, false}, {false, false}, {false, false}, {true, true}, {true, false}};
  EXPECT_EQ(shots, want);
  EXPECT_EQ(ctx().BallsManager->CurrCount, 0);
}

TEST_F(FightTest, PressesCloserThanTheThrowPeriodThrowOnceAndAHeldFingerThrowsFiveASecond) {
  OpenFight();
  GiveBalls(20);
  ReachTheStop();
  Tap();
  Frames(4);  // 0.1 s after the first press
  Tap();
  Frames(20);
  EXPECT_EQ(Throws(), 1);

  shots.clear();
  Press();
  Frames(59);
  Release();
  EXPECT_LE(Throws(), 5);
  EXPECT_GE(Throws(), 4);
}

TEST_F(FightTest, ABossWithoutArmourTakesEveryBallAndDiesOfItsLastHitPoint) {
  OpenFight();
  StripArmour();
  int health = static_cast<int>(std::ceil(Boss()->MaxHP()));
  GiveBalls(health);
  ReachTheStop();
  eng::Ref<BossRingModel> boss(Boss());
  Press();
  for (int i = 0; i < health * 13 + 60 && bossKilled == 0; ++i) Frames(1);
  Release();
  EXPECT_EQ(Throws(), health);
  EXPECT_EQ(bossKilled, 1);
  EXPECT_EQ(boss->CurrHP(), 0);
  EXPECT_FALSE(boss->view->sceneObject().activeSelf()) << "burst";
  // The last throw readied the gun, but the ball in flight killed the boss first.
  Frames(300);
  EXPECT_EQ(bossShots, 0);
  EXPECT_EQ(killed, 0);
  EXPECT_EQ(gameOverTrue, 1);
  EXPECT_EQ(gameOverFalse, 0);
}

TEST_F(FightTest, ArrivingWithoutABallBringsTheGunTheAimAndTheFatalShot) {
  OpenFight();
  ReachTheStop();
  std::vector<PlayerShot> want = {{true, true}};
  EXPECT_EQ(shots, want) << "the finish check, without a press";
  EXPECT_TRUE(Boss()->isGunActive());
  ASSERT_TRUE(WaitFor(bossShots, 1, 5 * 60));
  // On target at the end of the aim.
  AnimaEvents& gun = *Boss()->animaEvents;
  glm::vec3 toPlayer =
      glm::normalize(ctx().PlayerModel->position() - gun.gun->transform().position());
  EXPECT_GT(glm::dot(gun.gun->transform().forward(), toPlayer), 0.99f);
  ASSERT_TRUE(WaitFor(killed, 1, 60));
  Frames(120);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(gameOverFalse, 1);
  EXPECT_LE(ctx().BattleManager->PlayerHP(), 0);
  ASSERT_TRUE(View().textHP);
  EXPECT_TRUE(View().textHP->sceneObject().activeInHierarchy());
  EXPECT_EQ(View().textHP->text, ":)");
  EXPECT_FALSE(View().face->activeSelf());
}

TEST_F(FightTest, ManyMissesReadyTheGunOnceSoItFiresOnTimeAndTwoShotsKillOnce) {
  OpenFight();
  GiveBalls(1);
  ReachTheStop();
  Tap();  // the last ball: the first miss signal
  int frames = 0;
  while (bossShots == 0 && frames < 8 * 60) {
    Tap();  // every tap is one more miss, each sooner than the gun comes out
    Frames(16);
    frames += 18;
  }
  EXPECT_GT(shots.size(), 5u);
  EXPECT_EQ(bossShots, 1) << "readied again each time, the gun would never have come out";
  EXPECT_LT(frames, 4 * 60);
  BroadCastMessage::Eve().OnBossShot.FireEvent(nullptr);
  Frames(60);
  EXPECT_EQ(killed, 1);
}

TEST_F(FightTest, TheBossDyingDuringTheAimFiresNothing) {
  OpenFight();
  StripArmour();
  int health = static_cast<int>(std::ceil(Boss()->MaxHP()));
  GiveBalls(health);
  ReachTheStop();
  // All but the last two hit points.
  while (Boss()->CurrHP() > 2) {
    Tap();
    Frames(13);
  }
  Frames(30);
  BroadCastMessage::Eve().OnPlayerShot.FireEvent({true, false});
  // The gun comes out after half a second, then aims for two.
  for (int i = 0; i < 120 && !View().gunKeeper->activeSelf(); ++i) Frames(1);
  ASSERT_TRUE(View().gunKeeper->activeSelf());
  Frames(60);
  Tap();
  Frames(13);
  Tap();
  ASSERT_TRUE(WaitFor(bossKilled, 1, 60));
  Frames(4 * 60);
  EXPECT_EQ(bossShots, 0);
  EXPECT_EQ(killed, 0);
}

TEST_F(FightTest, AnUnknownArmourPieceIsLoggedAndTheOthersStand) {
  std::ifstream in(std::string(MONOWHEEL_BUILD_DIR "/bin/package/101.json"));
  std::stringstream text;
  text << in.rdbuf();
  eng::Json level = eng::ParseJson(text.str());
  level["sid"] = 901;
  level["bossInfo"]["brona"] = eng::Json::array(
      {{{"mtype", "brona_plate_wide"}}, {{"mtype", "brona_melted"}}, eng::Json::object()});
  std::ofstream(folders.data.path() + "901.json") << level.dump();
  OpenFight("901.json");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "CreateRing> not found : brona_melted"), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "CreateRing> not found : nondef"), 1);
  EXPECT_EQ(Boss()->sceneObject().GetComponentsInChildren<RingRotator>(true).size(), 1u);
}

}  // namespace
