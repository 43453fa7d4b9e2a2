// The editor's live route check: the autoplay's ride over the edited level, without a round,
// with its verdict in the status text and a marker where the robot would crash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/object/scene.h"
#include "engine/object/transform.h"
#include "engine/ui/text.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/boss/boss_ring_model.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/g.h"
#include "src/editor/ed_route_check.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/item_templates.h"
#include "src/stage/item_factory.h"
#include "src/stage/stage.h"
#include "src/stage/stage_group_manager.h"
#include "src/stage/stage_manager.h"
#include "support/engine_fixture.h"
#include "support/round_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using State = EdRouteCheck::State;

class RouteCheck : public EngineTest {
protected:
  RouteCheck() {
    BootEmpty();
    for (const auto& e : fs::directory_iterator(fs::path(MONOWHEEL_SOURCE_DIR) / "data/package"))
      fs::copy_file(e.path(), fs::path(folders.data.path()) / e.path().filename());
    ConfDB::Reset();
    ConfDB::LoadConfigsAndSave();
    G::isRoundStarted = false;
    factory = &scene().CreateObject("factory").AddComponent<ItemFactory>();
    ItemTemplates::SetupFactory(*factory);
    auto& pill = scene().CreateObject("status");
    text = &pill.AddComponent<eng::ui::Text>();
    marker = &scene().CreateObject("marker");
    marker->transform().SetPosition({0, 0.5f, 0});
    marker->SetActive(false);
    check = &scene().CreateObject("route check").AddComponent<EdRouteCheck>();
    check->statusText = text;
    check->blockMarker = marker;
    log->Clear();
  }
  ~RouteCheck() override { ConfDB::Reset(); }

  // An empty level of the editor, every section live as the editor keeps them around z 0.
  std::shared_ptr<Stage> Empty(float hp = 0.5f) {
    auto stage = std::make_shared<Stage>();
    stage->SetItemFactory(factory);
    stage->bossInfo = BossInfo{};
    stage->bossInfo->hp = hp;
    stage->SetViewPoint({0, 0, 0});
    return stage;
  }
  static void Coins(Stage& stage, float z0, float z1, float x = 0) {
    for (float z = z0; z <= z1; z += 1.0f)
      ASSERT_TRUE(stage.AddItem("coin", eng::Json::array({x, z})));
  }
  // Small blocks edge to edge across the road.
  static void Wall(Stage& stage, float z) {
    for (float x = -3.0f; x <= 3.0f; x += 0.5f)
      ASSERT_TRUE(stage.AddItem("box_small", eng::Json::array({x, z})));
  }
  // Frames until the check after the last change is done (a bounded wait).
  void Settle(int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && check->state() == State::Checking; ++i) Frames(1);
    ASSERT_NE(check->state(), State::Checking) << "the check never ended";
  }

  testsupport::ScopedFolders folders;
  ItemFactory* factory = nullptr;
  eng::ui::Text* text = nullptr;
  eng::SceneObject* marker = nullptr;
  EdRouteCheck* check = nullptr;
};

TEST_F(RouteCheck, TheTutorialIsClearWithEveryGroupAgainstTheBossOfTheRound) {
  std::shared_ptr<Stage> stage = StageManager::Create("101.json", factory);
  stage->SetViewPoint({0, 0, 0});
  // The editor's own groups colour the coins; the check must leave them as they are.
  StageGroupManager editorGroups;
  editorGroups.GroupList(stage->RebuildCoinList());
  std::vector<std::shared_ptr<StageGroupInfo>> before;
  for (const ItemHandlerPtr& c : stage->RebuildCoinList()) before.push_back(c->group());

  check->Watch(*stage);
  EXPECT_EQ(check->state(), State::Checking);
  EXPECT_EQ(text->text, Locale::Get("ed_route_checking"));
  Settle();

  // The round of 101: all 25 coins collected in whole groups, a boss of 1 + 0.3 * 25.
  EXPECT_EQ(check->state(), State::Clear);
  EXPECT_EQ(check->balls(), 25);
  EXPECT_FLOAT_EQ(check->bossHealth(), 8.5f);
  EXPECT_EQ(text->text, "Route OK\n25 balls · boss 8.5 HP");
  EXPECT_EQ(text->color, (eng::Color{0.35f, 0.85f, 0.45f, 1}));
  EXPECT_GE(check->checkedZ(), stage->finishDist());
  EXPECT_FALSE(marker->activeSelf());
  std::vector<std::shared_ptr<StageGroupInfo>> after;
  for (const ItemHandlerPtr& c : stage->RebuildCoinList()) after.push_back(c->group());
  EXPECT_EQ(after, before);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
}

TEST_F(RouteCheck, EveryShippedStageHasARouteWithBallsEnoughForItsBoss) {
  // The autoplay wins each of them in a round, so a plan-by-plan ride must find the way too.
  ASSERT_FALSE(ConfDB::mapBundles.empty());
  for (const auto& m : ConfDB::mapBundles[0].maps) {
    std::string file = std::to_string(m.map_id) + ".json";
    SCOPED_TRACE(file);
    std::shared_ptr<Stage> stage = StageManager::Create(file, factory);
    stage->SetViewPoint({0, 0, 0});
    check->Watch(*stage);
    Settle();
    EXPECT_EQ(check->state(), State::Clear) << text->text;
    EXPECT_GE(check->checkedZ(), stage->finishDist());
  }
}

TEST_F(RouteCheck, AWallAcrossEveryLaneIsMarkedWhereTheRobotMeetsIt) {
  std::shared_ptr<Stage> stage = Empty();
  Coins(*stage, 20, 40);
  Wall(*stage, 120);
  Coins(*stage, 150, 160);
  check->Watch(*stage);
  Settle();
  EXPECT_EQ(check->state(), State::Blocked);
  EXPECT_NEAR(check->blockedZ(), 119.0f, 1.5f);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FLOAT_EQ(marker->transform().position().z, check->blockedZ());
  EXPECT_FLOAT_EQ(marker->transform().position().y, 0.5f);
  EXPECT_EQ(text->text, "Blocked at z " + std::to_string(std::lround(check->blockedZ())));
  EXPECT_EQ(text->color, (eng::Color{0.95f, 0.3f, 0.3f, 1}));

  // A gap in the wall: the marker goes once the new result is in.
  stage->DeleteItemOnPos({3.0f, 0, 120}, false);
  stage->DeleteItemOnPos({2.5f, 0, 120}, false);
  stage->DeleteItemOnPos({2.0f, 0, 120}, false);
  check->LevelChanged();
  EXPECT_TRUE(marker->activeSelf()) << "the old marker stays while checking";
  Settle();
  EXPECT_NE(check->state(), State::Blocked);
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(RouteCheck, AWallAtTheFarEndOfTheRoadIsFoundWithTheViewThere) {
  std::shared_ptr<Stage> stage = Empty();
  stage->SetViewPoint({0, 0, 20000});
  Wall(*stage, 20460);
  check->Watch(*stage);
  Settle(20000);
  EXPECT_EQ(check->state(), State::Blocked);
  EXPECT_NEAR(check->blockedZ(), 20459.0f, 1.5f);
}

TEST_F(RouteCheck, AChangeDuringACheckStartsItAgainAndOnlyTheNewResultIsShown) {
  std::shared_ptr<Stage> stage = Empty();
  Coins(*stage, 20, 3000, 1.0f);
  check->frameBudgetMs = 0;  // one plan a frame
  check->Watch(*stage);
  Frames(5);
  ASSERT_EQ(check->state(), State::Checking);
  EXPECT_EQ(check->slices(), 5);

  Wall(*stage, 600);
  check->LevelChanged();
  EXPECT_EQ(check->slices(), 0);
  EXPECT_EQ(text->text, Locale::Get("ed_route_checking"));
  check->frameBudgetMs = EdRouteCheck::FrameBudgetMs;
  Settle();
  EXPECT_EQ(check->checksDone(), 1) << "the first check was dropped, never shown";
  EXPECT_EQ(check->state(), State::Blocked);
  EXPECT_NEAR(check->blockedZ(), 599.0f, 1.5f);
}

TEST_F(RouteCheck, CoinsTakenByARideStayReadableWhenTheStageDropsThemBeforeTheRideEnds) {
  std::shared_ptr<Stage> stage = Empty();
  Coins(*stage, 20, 30);
  Coins(*stage, 2000, 2001, 2.0f);  // a long ride
  check->frameBudgetMs = 0;
  check->Watch(*stage);
  Frames(20);  // past the first coins
  ASSERT_EQ(check->state(), State::Checking);
  for (float z = 20; z <= 30; z += 1.0f) stage->DeleteItemOnPos({0, 0, z}, false);
  stage->SetViewPoint({0, 0, 100});  // the live list let go of them too
  ASSERT_EQ(stage->RebuildCoinList().size(), 2u);
  check->frameBudgetMs = EdRouteCheck::FrameBudgetMs;
  Settle();
  // The ride counts what it took from the level as it was when it started.
  EXPECT_EQ(check->balls(), 13);
}

TEST_F(RouteCheck, AnEmptyLevelHasARouteButNoBallsForTheBossesOneHitPoint) {
  std::shared_ptr<Stage> stage = Empty();
  check->Watch(*stage);
  Settle();
  EXPECT_GE(check->checkedZ(), stage->finishDist());
  EXPECT_EQ(check->balls(), 0);
  EXPECT_FLOAT_EQ(check->bossHealth(), BossRingModel::HealthFor(0.5f, 0));
  EXPECT_EQ(check->state(), State::Short);
  EXPECT_EQ(text->text, "Too few balls\n0 balls · boss 1 HP");
  EXPECT_EQ(text->color, (eng::Color{1.0f, 0.72f, 0.2f, 1}));
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(RouteCheck, BallsAreCountedByWholeGroupsOnTheRoute) {
  // Two groups side by side a lane apart: the robot can take only one, and a group the
  // route passes only in part gives nothing.
  struct Case {
    float hp;
    State expected;
  };
  for (Case c : {Case{0.1f, State::Clear}, Case{0.9f, State::Short}}) {
    SCOPED_TRACE(c.hp);
    std::shared_ptr<Stage> stage = Empty(c.hp);
    Coins(*stage, 20, 29, -2.0f);
    Coins(*stage, 20, 29, 2.0f);
    check->Watch(*stage);
    Settle();
    EXPECT_EQ(check->balls(), 10);
    EXPECT_FLOAT_EQ(check->bossHealth(), 1 + c.hp * 20);
    EXPECT_EQ(check->state(), c.expected);
  }
}

TEST_F(RouteCheck, ItemsBeyondTheLiveWindowAreNotTakenForAClearRoad) {
  std::shared_ptr<Stage> stage = Empty();
  Coins(*stage, 20, 30);
  // Beyond the editor's window around z 0 (sections up to 399): recorded, not live.
  ASSERT_TRUE(stage->AddItem("box_small", eng::Json::array({0, 9000})));
  ASSERT_FALSE(stage->section(Stage::SectionIndex(9000)).IsLoaded());
  check->Watch(*stage);
  Settle();
  EXPECT_EQ(check->state(), State::Unseen);
  EXPECT_LT(check->checkedZ(), 9000.0f);
  EXPECT_EQ(text->text.rfind("Checked to z ", 0), 0u) << text->text;
}

}  // namespace

namespace {

// The check against a real round of the same level, played by the autoplay through the
// touch surface: the balls it has at the stop and the boss's hit points.
class RouteCheckAgainstARound : public RoundTest,
                                public ::testing::WithParamInterface<const char*> {
protected:
  RouteCheckAgainstARound() { engine().AddSystem<AutoplayDriver>(); }
};

TEST_P(RouteCheckAgainstARound, CountsTheBallsTheRoundCollectsAndItsBossHealth) {
  Open(GetParam());
  int maxFrames = int(ctx().TripManager->FinishDist() / 12.0f * 60.0f) * 2 + 600;
  for (int i = 0; i < maxFrames && stopped == 0 && impacts == 0; ++i) Frames(1);
  ASSERT_EQ(stopped, 1);
  int collected = ctx().BallsManager->CurrCount;
  float health = Boss()->MaxHP();

  // The editor's view of the same file: every section live, no round.
  G::isRoundStarted = false;
  BootEmpty("editor");
  auto& factory = scene().CreateObject("factory").AddComponent<ItemFactory>();
  ItemTemplates::SetupFactory(factory);
  std::shared_ptr<Stage> stage = StageManager::Create(GetParam(), &factory);
  stage->SetViewPoint({0, 0, 0});
  auto& check = scene().CreateObject("route check").AddComponent<EdRouteCheck>();
  check.Watch(*stage);
  for (int i = 0; i < 600 && check.state() == State::Checking; ++i) Frames(1);
  EXPECT_EQ(check.state(), State::Clear);
  EXPECT_EQ(check.balls(), collected);
  EXPECT_FLOAT_EQ(check.bossHealth(), health);
}

INSTANTIATE_TEST_SUITE_P(Shipped, RouteCheckAgainstARound,
                         ::testing::Values("101.json", "108.json", "115.json"),
                         [](const auto& p) { return std::string(p.param).substr(0, 3); });

}  // namespace
