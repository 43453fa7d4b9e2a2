// The autoplay driver wins every stage of the bundle, through the touch surface only: it rides
// to the finish without touching an obstacle, picks up coin groups on the way, and once the
// robot has stopped throws them through the gaps of the boss's ring until the boss bursts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/boss/battle_manager.h"
#include "src/boss/i_boss.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/stage_group_info.h"
#include "support/round_fixture.h"

namespace {

std::string PackageDir() {
  const char* p = std::getenv("MONOWHEEL_PACKAGE_DIR");
  return p ? p : MONOWHEEL_BUILD_DIR "/bin/package";
}

// The level files of every bundle, in play order.
std::vector<std::string> BundledStages() {
  std::ifstream in(PackageDir() + "/bundle.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> out;
  eng::Json doc = eng::ParseJson(text.str());
  if (!doc.is_object() || !doc.contains("bundles")) return out;
  for (const auto& b : doc["bundles"])
    for (const auto& m : b["maps"])
      out.push_back(std::to_string(m["map_id"].get<long long>()) + ".json");
  return out;
}

class Listener : public eng::Component {};

class AutoplayRide : public RoundTest, public ::testing::WithParamInterface<std::string> {
protected:
  AutoplayRide() { driver = &engine().AddSystem<AutoplayDriver>(); }

  // The fight's signals of the round just opened.
  void Listen() {
    auto& l = scene().CreateObject("ride listener").AddComponent<Listener>();
    auto& eve = BroadCastMessage::Eve();
    ctx().BallsManager->OnAddGroup += [this](StageGroupInfo&) { ++groups; };
    eve.OnPlayerShot.AddListener(&l, [this](PlayerShot s) { throws += !s.isMissShot; });
    eve.OnBossRecieveDamage.AddListener(&l, [this](BossRecieveDamagePtr d) {
      if (d && d->boss && d->boss->CurrHP() < d->boss->PrevHP()) ++hits;
    });
    eve.OnBossKilled.AddListener(&l, [this](EmtyDataPtr) { ++bossKilled; });
    eve.OnPlayerKilled.AddListener(&l, [this](EmtyDataPtr) { ++killed; });
  }
  std::string LastImpact() {
    std::string where;
    for (const auto& line : log->Lines())
      if (line.text.find("TripManager> impact") != std::string::npos) where = line.text;
    return where;
  }

  AutoplayDriver* driver = nullptr;
  int groups = 0, throws = 0, hits = 0, bossKilled = 0, killed = 0;
};

TEST_P(AutoplayRide, RidesToTheStopAndThrowsTheBossToDeath) {
  Open(GetParam());
  Listen();
  float finish = ctx().TripManager->FinishDist();
  // Twice the time the cruising speed needs, and the stop after the line.
  int maxFrames = int(finish / 12.0f * 60.0f) * 2 + 600;
  int frames = 0;
  while (stopped == 0 && impacts == 0 && frames++ < maxFrames) Frames(1);
  ASSERT_EQ(impacts, 0) << "crashed: " << LastImpact();
  ASSERT_EQ(finished, 1) << "reached z " << PlayerZ() << " of " << finish;
  ASSERT_EQ(stopped, 1);
  EXPECT_GT(driver->replans(), 0);

  IBoss* boss = ctx().BattleManager->Boss();
  ASSERT_NE(boss, nullptr);
  int collected = ctx().BallsManager->CurrCount;
  float health = boss->MaxHP();
  ASSERT_GE(float(collected), health) << "too few balls: collected " << collected << " in "
                                      << groups << " groups of health " << health;
  // Every ball a throw period apart and a long wait for each gap, then the last flight.
  int fightFrames = int((health + 2) * 60 * 2) + 600;
  for (int i = 0; i < fightFrames && gameOverTrue + gameOverFalse == 0; ++i) Frames(1);
  std::string blocked = "balls blocked by the armour: " + std::to_string(throws - hits) + " of " +
                        std::to_string(throws) + " thrown";
  boss = ctx().BattleManager->Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(killed, 0) << "killed by the boss's shot; " << blocked;
  EXPECT_EQ(bossKilled, 1) << "the boss lives with " << boss->CurrHP() << " of " << health << "; "
                           << blocked;
  EXPECT_EQ(gameOverTrue, 1);
  EXPECT_EQ(gameOverFalse, 0);
  EXPECT_EQ(throws - hits, 0) << blocked;
  EXPECT_EQ(driver->forcedTaps(), 0) << "taps made without a clear moment";
}

INSTANTIATE_TEST_SUITE_P(Bundle, AutoplayRide, ::testing::ValuesIn(BundledStages()),
                         [](const auto& stage) {
                           return stage.param.substr(0, stage.param.find('.'));
                         });

// An empty list would pass every ride above without running one.
TEST(AutoplayBundle, ListsTheShippedStages) { EXPECT_GE(BundledStages().size(), 15u); }

}  // namespace
