// Every shipped stage: it loads without a warning, its items lie on the road, its boss
// record is complete, and the autoplay's route over the whole ride passes every obstacle
// and collects enough coin groups to beat the boss with a margin for balls the armour stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "src/autoplay/route_planner.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/scenes/item_templates.h"
#include "src/stage/item_factory.h"
#include "src/stage/stage_group_manager.h"
#include "src/stage/stage_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr float Border = 3.0f;
constexpr float FrameTime = 1.0f / 60;
// Throws the armour may stop, on top of the boss's health.
constexpr float ArmourMargin = 1.25f;
// A sliding post is passed by timing: nothing else may lie this close along z.
constexpr float MoverClearance = 3.0f;
const std::set<std::string> ArmourNames = {"brona_plate_narrow", "brona_plate_wide",
                                           "brona_half_ring"};

class ShippedStages : public EngineTest {
protected:
  ShippedStages() {
    BootEmpty();
    for (const auto& e : fs::directory_iterator(fs::path(MONOWHEEL_SOURCE_DIR) / "data/package"))
      fs::copy_file(e.path(), fs::path(folders.data.path()) / e.path().filename());
    ConfDB::Reset();
    ConfDB::LoadConfigsAndSave();
    factory = &scene().CreateObject("factory").AddComponent<ItemFactory>();
    ItemTemplates::SetupFactory(*factory);
    G::isRoundStarted = false;
    log->Clear();
  }
  ~ShippedStages() override { ConfDB::Reset(); }

  testsupport::ScopedFolders folders;
  ItemFactory* factory = nullptr;
};

// The balls of the coin groups a route collects whole.
int RouteBalls(const RoutePlanner::Route& route, const StageGroupManager& groups) {
  std::set<const ItemHandler*> taken(route.coins.begin(), route.coins.end());
  int balls = 0;
  for (const auto& g : groups.groupList)
    if (std::all_of(g->coinList.begin(), g->coinList.end(),
                    [&](const ItemHandlerPtr& c) { return taken.count(c.get()) > 0; }))
      balls += g->MaxCount;
  return balls;
}

TEST_F(ShippedStages, EveryStageOfTheBundleIsSoundAndWinnable) {
  ASSERT_FALSE(ConfDB::mapBundles.empty());
  const auto& maps = ConfDB::mapBundles[0].maps;
  ASSERT_GE(maps.size(), 15u);
  std::set<std::string> kindsSeen;
  float prevLength = 0;
  for (const auto& m : maps) {
    std::string file = std::to_string(m.map_id) + ".json";
    SCOPED_TRACE(file);
    std::shared_ptr<Stage> stage = StageManager::Create(file, factory);
    stage->SetViewPoint({0, 0, 0});  // the editor's window: the whole stage live
    EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
    EXPECT_EQ(stage->sid, m.map_id);
    int total = 0;
    for (int s = 0; s < 1024; ++s)
      for (const ItemHandlerPtr& h : stage->section(s).ItemList) {
        ++total;
        EXPECT_TRUE(h->go) << h->itemID << " at z " << h->pos.z;
        kindsSeen.insert(h->cfg->prefab);
        float xb = h->pos.x + (h->cfg->tkit == "lazer_2p" || h->cfg->tkit == "walk_ball"
                                   ? DataAt(h->initData, 2)
                                   : 0);
        EXPECT_LE(std::max(std::fabs(h->pos.x), std::fabs(xb)), Border)
            << h->itemID << " at z " << h->pos.z;
        EXPECT_GE(h->pos.z, 10.0f) << "too close to the start: " << h->itemID;
        if (h->cfg->tkit == "hor_mover")
          for (int t = 0; t < 1024; ++t)
            for (const ItemHandlerPtr& o : stage->section(t).ItemList)
              if (o != h) {
                EXPECT_GE(std::fabs(o->pos.z - h->pos.z), MoverClearance)
                    << o->itemID << " near a mover at z " << h->pos.z;
              }
      }
    EXPECT_GT(total, 0);

    ASSERT_TRUE(stage->bossInfo);
    EXPECT_GT(stage->bossInfo->hp, 0.0f);
    EXPECT_FALSE(stage->bossInfo->brona.empty());
    for (const CBrona& b : stage->bossInfo->brona)
      EXPECT_TRUE(ArmourNames.count(b.mtype)) << b.mtype;
    ASSERT_TRUE(stage->colorInfo);

    StageGroupManager groups;
    groups.GroupList(stage->RebuildCoinList());
    float health = 1 + stage->bossInfo->hp * static_cast<float>(groups.TotalCoins);
    // The autoplay's planner over the whole ride, from the start at rest.
    RoutePlanner::Rider rider;
    rider.info = ConfDB::bot;
    RoutePlanner::Route route =
        RoutePlanner().PlanTo(*stage, rider, FrameTime, G::time(), stage->finishDist());
    EXPECT_TRUE(route.clear) << "no way past the obstacles";
    EXPECT_GE(route.endZ, stage->finishDist());
    int balls = RouteBalls(route, groups);
    EXPECT_GE(static_cast<float>(balls), health * ArmourMargin)
        << groups.TotalCoins << " coins in " << groups.GroupCount() << " groups";
    EXPECT_GE(stage->finishDist(), prevLength) << "stages grow longer";
    prevLength = stage->finishDist();
    if (m.num == 1) {
      EXPECT_FALSE(stage->msgList.empty());
      EXPECT_LE(groups.GroupCount(), 8);
      EXPECT_EQ(stage->CountItemByType("BLOCK"), 1);
    }
  }
  EXPECT_EQ(kindsSeen.size(), 9u) << "every item kind appears in some stage";
}

TEST_F(ShippedStages, EveryCatalogueEntryNamesAKindATemplateAndAToolKit) {
  const std::set<std::string> kits = {"simp", "hor_mover", "lazer_2p", "walk_ball"};
  std::set<std::string> kinds;
  for (const auto& [id, info] : ConfDB::item) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(ParseMapItemType(info.item_type));
    EXPECT_TRUE(kits.count(info.tkit));
    EXPECT_FALSE(info.edname.empty());
    EXPECT_NE(info.ico.find('#'), std::string::npos);
    EXPECT_NE(factory->Create(info), nullptr);
    kinds.insert(info.prefab);
  }
  EXPECT_EQ(kinds.size(), 9u);
}

}  // namespace

namespace {

TEST_F(ShippedStages, ARideThroughTheTutorialStreamsSectionsAndCompletesEveryGroup) {
  std::shared_ptr<Stage> stage = StageManager::Create("101.json", factory);
  StageGroupManager groups;
  groups.GroupList(stage->RebuildCoinList());
  int completed = 0;
  groups.OnGroupCollected += [&](StageGroupInfo&) { ++completed; };
  G::isRoundStarted = true;
  size_t mostLive = 0;
  for (float z = 0; z < stage->finishDist(); z += 0.2f) {
    stage->SetViewPoint({0, 0, z});
    size_t live = 0;
    // Collect every coin the window holds within a unit ahead, as a player sweeping the road would.
    for (const ItemHandlerPtr& h : stage->instancedItemList())
      if (h->go) {
        ++live;
        if (h->itemType == MAP_ITEM_TYPE::COIN && h->pos.z <= z + 1)
          stage->DeleteItemOnPos(h->pos, true);
      }
    mostLive = std::max(mostLive, live);
    Frames(1);
  }
  G::isRoundStarted = false;
  EXPECT_EQ(completed, groups.GroupCount());
  EXPECT_EQ(stage->CountItemByType("COIN"), 0);
  EXPECT_GT(mostLive, 0u);
  // The window moved on: the start is no longer live, the end is.
  EXPECT_FALSE(stage->section(0).IsLoaded());
  EXPECT_TRUE(stage->section(Stage::SectionIndex(stage->finishDist() - 20)).IsLoaded());
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
}

}  // namespace
