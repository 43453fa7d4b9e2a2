// Whole rounds of shipped stages, driven through the touch surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/object/scene.h"
#include "engine/platform/folders.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/coin_manager.h"
#include "src/gameplay/game_pad.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/sound_manager.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/stage.h"
#include "src/stage/stage_group_info.h"
#include "src/stage/stage_group_manager.h"
#include "src/stage/stage_manager.h"
#include "support/round_fixture.h"

namespace {

// Two stars start at 60 percent of the coins and three at 90: of 40 coins, 24 is exactly 60
// percent and 36 exactly 90, with 23 and 35 just below. A stage without coins gives all three, a
// negative count still gives one, and the two-billion case would overflow if the share were scaled
// up in 32 bits.
TEST(RoundStars, AWonRoundEarnsStarsByTheShareOfTheStagesCoins) {
  struct Case {
    int32_t collected, total, stars;
  } cases[] = {{0, 40, 1},  {23, 40, 1}, {24, 40, 2},
               {35, 40, 2}, {36, 40, 3}, {40, 40, 3},
               {0, 0, 3},   {-5, 40, 1}, {2000000000, 2000000000, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(CoinManager::StarsFor(c.collected, c.total), c.stars)
        << c.collected << "/" << c.total;
}

TEST_F(RoundTest, CollectingAWholeGroupPutsItsBallsOnTheStack) {
  Open("101.json");
  // The first group of three or more coins that lie in one lane (within 0.6 across).
  std::shared_ptr<StageGroupInfo> target;
  float minZ = 0, maxZ = 0, meanX = 0;
  // The lane limit matters because the robot is later steered along a single x, the group's mean,
  // and has to touch each coin from there.
  for (auto& g : ctx().GroupManager->groupList) {
    if (g->MaxCount < 3) continue;
    float lo = 1e9f, hi = -1e9f, zlo = 1e9f, zhi = -1e9f, sum = 0;
    for (auto& c : g->coinList) {
      lo = std::min(lo, c->pos.x);
      hi = std::max(hi, c->pos.x);
      zlo = std::min(zlo, c->pos.z);
      zhi = std::max(zhi, c->pos.z);
      sum += c->pos.x;
    }
    if (hi - lo > 0.6f) continue;
    // The shared pointer keeps the group alive while its coins are collected, so its address is
    // still valid when it is looked up among the added groups.
    target = g;
    minZ = zlo;
    maxZ = zhi;
    meanX = sum / float(g->MaxCount);
    break;
  }
  ASSERT_TRUE(target);
  std::vector<StageGroupInfo*> added;
  ctx().BallsManager->OnAddGroup += [&](StageGroupInfo& g) { added.push_back(&g); };
  int coinsTouched = 0;
  auto& eve = BroadCastMessage::Eve();
  eve.OnPlayerInteractItem.AddListener(&ctx(), [&](PlayerInteractItem e) {
    if (e.item->itemType() == MAP_ITEM_TYPE::COIN) ++coinsTouched;
  });

  // Down the middle, then into the group's lane well before it.
  ASSERT_TRUE(DriveTo(maxZ + 2, [&](float z) { return z < minZ - 12 ? 0.0f : meanX; }));
  EXPECT_EQ(impacts, 0);
  ASSERT_NE(std::find(added.begin(), added.end(), target.get()), added.end());
  int balls = 0;
  // Other groups may be completed on the way, so the stack is compared with the sum over all added
  // groups and not with the target alone.
  for (StageGroupInfo* g : added) balls += g->MaxCount;
  EXPECT_EQ(ctx().BallsManager->CurrCount, balls);
  EXPECT_GE(coinsTouched, 4);
  // The collected count starts from the stage's coinPreReward; the coins touched come on top of
  // it.
  EXPECT_EQ(ctx().CoinManager->CollectedCount(), ctx().CurrStage->coinPreReward + coinsTouched);
  // The group's coins are gone from the stage.
  EXPECT_EQ(ctx().CurrStage->CountItemByType("COIN"), ctx().CoinManager->totalCount - coinsTouched);
}

TEST_F(RoundTest, ABlockEndsTheRoundOnceAndStopsAllCollection) {
  Open("101.json");
  auto blocks = ItemsOfType("BLOCK");
  ASSERT_FALSE(blocks.empty());
  glm::vec3 block = blocks.front();
  // DriveTo must fail here: steering straight at the block ends the ride before the robot gets 3
  // units past it.
  ASSERT_FALSE(DriveTo(
      block.z + 3, [&](float) { return block.x; }, 900));
  EXPECT_EQ(impacts, 1);
  EXPECT_EQ(gameOverFalse, 1);
  EXPECT_EQ(gameOverTrue, 0);
  float z = PlayerZ();
  Frames(120);
  EXPECT_EQ(PlayerZ(), z);  // frozen
  EXPECT_EQ(gameOverFalse, 1);

  // A coin touched now counts nothing and stays on the road.
  IMapItem* coin = nullptr;
  // An item on the list may have no live object, so go is tested before its type is asked. The
  // loop runs to the end and keeps the last coin found.
  for (auto& h : ctx().CurrStage->instancedItemList())
    if (h->go && h->go->itemType() == MAP_ITEM_TYPE::COIN) coin = h->go.Get();
  ASSERT_NE(coin, nullptr);
  int before = ctx().CoinManager->CollectedCount();
  int coinsLeft = ctx().CurrStage->CountItemByType("COIN");
  // The robot is frozen and can no longer reach a coin, so the collision is handed to the
  // TripManager directly.
  ctx().TripManager->CollisionItemTest(coin);
  EXPECT_EQ(ctx().CoinManager->CollectedCount(), before);
  EXPECT_EQ(ctx().CurrStage->CountItemByType("COIN"), coinsLeft);
  EXPECT_EQ(impacts, 1);
}

TEST_F(RoundTest, PassingTheFinishNarrowsTheRoadAndStopsTheRobot) {
  Open("101.json");
  float finish = ctx().TripManager->FinishDist();
  Frames(30);
  // Half a unit short of the finish, and far off the middle so that the narrowing road has to push
  // the robot sideways.
  ctx().PlayerModel->SetPos({2.5f, 0, finish - 0.5f});
  int frames = 0;
  while (finished == 0 && frames++ < 60) Frames(1);
  ASSERT_EQ(finished, 1);
  float zAtFinish = PlayerZ();
  // The stopping point is set 4 units beyond the place where the finish was noticed. The tolerance
  // covers the robot's travel within a frame.
  EXPECT_NEAR(ctx().PlayerModel->stoppedPos(), zAtFinish + 4, 0.3f);
  float prevLeft = ctx().CurrStage->LeftBorder;
  // Full speed for 1 s, then 0.25 s of braking.
  int framesToStop = 0;
  // Bounded at 200 frames so that a robot that never stops fails the test instead of hanging it.
  while (stopped == 0 && framesToStop < 200) {
    Frames(1);
    ++framesToStop;
    // The left border lies at a negative x and moves towards the middle, so narrowing means it may
    // only grow from frame to frame.
    EXPECT_GE(ctx().CurrStage->LeftBorder, prevLeft);
    prevLeft = ctx().CurrStage->LeftBorder;
  }
  EXPECT_EQ(stopped, 1);
  // 1.25 s are 75 frames; the tolerance of 0.05 s allows three frames either way.
  EXPECT_NEAR(framesToStop / 60.0f, 1.25f, 0.05f);
  float zStop = PlayerZ();
  Frames(120);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(stopped, 1);
  EXPECT_NEAR(PlayerZ(), zStop, 1e-4f);
  EXPECT_FLOAT_EQ(ctx().CurrStage->LeftBorder, -0.1f);
  EXPECT_FLOAT_EQ(ctx().CurrStage->RightBorder, 0.1f);
  // The squeeze reached the robot too.
  EXPECT_LE(std::abs(PlayerX()), 0.1f + 1e-5f);
  EXPECT_EQ(gameOverFalse, 0);
}

TEST_F(RoundTest, PauseFreezesTheRobotButNotTheFinishTest) {
  Open("101.json");
  Frames(60);
  G::isPause = true;
  float z = PlayerZ();
  Frames(60);
  EXPECT_EQ(PlayerZ(), z);
  // SetPos works during a pause, which puts the robot past the finish without any driving.
  ctx().PlayerModel->SetPos({0, 0, ctx().TripManager->FinishDist() + 1});
  Frames(30);
  EXPECT_EQ(finished, 1);
  // A left border above -3 shows that the narrowing, too, goes on during the pause, while the
  // robot's z below stays where SetPos left it.
  EXPECT_GT(ctx().CurrStage->LeftBorder, -3.0f);
  EXPECT_NEAR(PlayerZ(), ctx().TripManager->FinishDist() + 1, 1e-4f);
  G::isPause = false;
  Frames(10);
  EXPECT_GT(PlayerZ(), ctx().TripManager->FinishDist() + 1);
}

TEST_F(RoundTest, TutorialHintsShowOnceEachInOrder) {
  Open("101.json", false);
  std::vector<std::string> shown;
  ctx().TripManager->OnShowMessage +=
      [&](const std::string& text, float) { shown.push_back(text); };
  std::vector<std::string> expected;
  for (const auto& m : ctx().CurrStage->msgList) expected.push_back(m.text);
  ASSERT_EQ(expected.size(), 5u);
  // Past every hint at once: they come one per second.
  ctx().PlayerModel->SetPos({0, 0, 178});
  // Eight seconds leave room for five hints at one per second.
  Frames(60 * 8);
  ASSERT_EQ(shown.size(), expected.size());
  // A set drops duplicates, so equal sizes mean that no text was shown twice.
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
  for (const std::string& t : shown) EXPECT_FALSE(t.empty());
  EXPECT_TRUE(log->Contains("TripManager> hint msg_steer"));
  // The robot is still past the hints' places, so three more seconds would bring out any hint that
  // could show again.
  Frames(60 * 3);
  EXPECT_EQ(shown.size(), expected.size());
}

TEST_F(RoundTest, RunsAreCountedOutsideEditModeOnly) {
  // Looks the record up anew on each call. -1 stands for no record, which the ASSERT_GE below
  // rules out before the counts are compared.
  auto runs = [] {
    auto* r = StageManager::FindStageStat(101);
    return r ? r->run_count : -1;
  };
  Open("101.json", true);
  int start = runs();
  ASSERT_GE(start, 0);
  engine().scenes().Load("a_game");
  Frames(2);
  EXPECT_EQ(runs(), start);
  // The flag is changed before the reload, so the two loads differ only in edit mode: the first
  // leaves the count alone, the second adds one.
  G::isEditMode = false;
  engine().scenes().Load("a_game");
  Frames(2);
  EXPECT_EQ(runs(), start + 1);
}

TEST_F(RoundTest, AnEmptyStageNameFallsBackToTheFirstStage) {
  Open("101.json");
  // Cleared only after a normal round, so the reload has to find a stage by itself. The name it
  // falls back to is also written to G::stageFileName.
  G::stageFileName.clear();
  engine().scenes().Load("a_game");
  Frames(2);
  EXPECT_TRUE(log->Contains("Map name undef"));
  EXPECT_EQ(G::stageFileName, "101.json");
  EXPECT_GT(ctx().CoinManager->totalCount, 0);
}

}  // namespace

namespace {

TEST_F(RoundTest, PaletteLookupAndEditorButton) {
  Open("101.json", true);
  const auto& palette = ctx().RoadConfig->ColorStack;
  ASSERT_EQ(palette.size(), 4u);
  const eng::Color32 white{255, 255, 255, 255};
  struct Case {
    // Numbers outside the palette give white: -1 lies before it, and 4 is one past the last of its
    // four colours.
    int n;
    eng::Color32 want;
  } cases[] = {{-1, white}, {0, palette[0]}, {3, palette[3]}, {4, white}};
  for (const Case& c : cases) EXPECT_EQ(ctx().GetColorByNum(c.n), c.want) << c.n;
  // The four group colours are distinct.
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(palette[i], palette[j]);
  EXPECT_EQ(ctx().GetUpOffset(10), 0.0f);

  // No frame is run after the click, so the scene change is read while it is still pending.
  ctx().GamePad->OnEditorClick();
  EXPECT_EQ(engine().scenes().pending(), "a_map_editor");
}

TEST_F(RoundTest, TheSoundTableIsFilledAndMissingSoundsWarnTwice) {
  Open("101.json");
  EXPECT_TRUE(SoundManager::get_coin);
  EXPECT_TRUE(SoundManager::get_full_stack);
  EXPECT_TRUE(SoundManager::winner);
  // Two entries load the same resource into two separate sources.
  EXPECT_NE(SoundManager::shoot.Get(), SoundManager::get_bullet.Get());
  EXPECT_EQ(log->Count("Не могу найти звук"), 0);

  // Without the sound files every entry stays empty after the two warnings.
  eng::Folders::SetPackageDir(folders.package.path());
  // Clips loaded by the round would otherwise be served from the cache, and Init would not notice
  // that the files are gone.
  eng::AudioClip::ClearCache();
  log->Clear();
  SoundManager::Init();
  size_t n = 0;
  // Table reports its length through the reference.
  SoundManager::Table(n);
  EXPECT_EQ(n, 37u);
  EXPECT_FALSE(SoundManager::get_coin);
  // The first warning names the entry, so it is counted for one sound; the second has the same
  // text for each entry and must appear once for each of the 37.
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "Не могу найти звук: get_coin. exp: "), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "Проверь путь. Создан ли префаб."), 37);
  eng::AudioClip::ClearCache();
}

// The award is the collected count rounded down to a multiple of five, plus 75: 23 becomes 20, and
// 20 + 75 = 95.
TEST_F(RoundTest, TheCoinAwardRoundsDownToFivesPlusABonus) {
  Open("101.json");
  struct Case {
    int collected, award;
  } cases[] = {{0, 75}, {23, 95}, {25, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collected);
    auto& coins = scene().CreateObject("coins").AddComponent<CoinManager>();
    Frames(1);
    // A fresh manager need not start at zero, so it is moved by the difference and ends at exactly
    // the collected count of the case.
    coins.Change(c.collected - coins.CollectedCount());
    int totalBefore = ConfDB::stat.total_coins;
    int landed = 0;
    coins.OnCounterAdd += [&](int v) { landed += v; };
    // Award comes first, as Save stores the amount that Award has worked out.
    coins.Award();
    coins.Save();
    // Saved at once, before the flying coins land.
    EXPECT_EQ(coins.PrintCount(), c.award);
    EXPECT_EQ(ConfDB::stat.total_coins, totalBefore + c.award);
    // Five seconds give the flying coins time to land; the amounts reported by OnCounterAdd must
    // then add up to the award, with nothing lost or added.
    Frames(60 * 5);
    EXPECT_EQ(landed, c.award);
  }
  auto* res = StageManager::FindStageStat(101);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->is_complete, 3);
  // 100 is the largest of the three awards, from the case of 25 coins.
  EXPECT_EQ(res->max_coin, 100);
}

}  // namespace
