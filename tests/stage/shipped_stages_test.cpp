// Every shipped stage: it loads without a warning, its items lie on the road, its boss
// record is complete, and a route along the road collects enough coin groups to beat the
// boss with a margin for balls the armour stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/scenes/item_templates.h"
#include "src/stage/item_factory.h"
#include "src/stage/item_lazer.h"
#include "src/stage/stage_group_manager.h"
#include "src/stage/stage_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ItemTemplates::PickupRadius;

constexpr float PlayerRad = 0.2f;
constexpr float Border = 3.0f;
// The route grid: a step of z and of x; one step of z allows one step of x, a sideways
// speed of half the forward speed (6 units a second at the cruising speed of 12).
constexpr float StepZ = 0.25f, StepX = 0.125f;
constexpr int Cells = static_cast<int>(2 * Border / StepX) + 1;
// Throws the armour may stop, on top of the boss's health.
constexpr float ArmourMargin = 1.25f;
// Moving obstacles are passed by timing: nothing else may lie this close along z.
constexpr float MoverClearance = 3.0f;
const std::set<std::string> ArmourNames = {"brona_plate_narrow", "brona_plate_wide",
                                           "brona_half_ring"};

float CellX(int c) { return -Border + StepX * static_cast<float>(c); }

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

// The road as a grid of cells, each free or blocked by a still obstacle.
class RouteGrid {
public:
  RouteGrid(const Stage& stage, float length) : rows_(static_cast<size_t>(length / StepZ) + 2) {
    for (auto& r : rows_) r.assign(Cells, false);
    for (int s = 0; s < 1024; ++s)
      for (const ItemHandlerPtr& h : stage.section(s).ItemList) Block(*h);
  }
  bool Blocked(int row, int c) const {
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(c)];
  }
  int Rows() const { return static_cast<int>(rows_.size()); }

  // Whether some route starting within reach of `from` gets within reach of `to`.
  bool Reaches(glm::vec2 from, glm::vec2 to, float reach) const {
    int r0 = Row(from.y), r1 = Row(to.y);
    if (r1 < r0) return false;
    std::vector<char> cur(Cells, 0), next(Cells, 0);
    bool any = false;
    for (int c = 0; c < Cells; ++c)
      if (std::fabs(CellX(c) - from.x) < reach && !Blocked(r0, c))
        cur[static_cast<size_t>(c)] = any = true;
    for (int r = r0 + 1; r <= r1 && any; ++r) {
      any = false;
      for (int c = 0; c < Cells; ++c) {
        bool can = cur[static_cast<size_t>(c)] || (c > 0 && cur[static_cast<size_t>(c - 1)]) ||
                   (c + 1 < Cells && cur[static_cast<size_t>(c + 1)]);
        next[static_cast<size_t>(c)] = can && !Blocked(r, c);
        any = any || next[static_cast<size_t>(c)];
      }
      std::swap(cur, next);
    }
    for (int c = 0; c < Cells; ++c)
      if (cur[static_cast<size_t>(c)] && std::fabs(CellX(c) - to.x) < reach) return true;
    return false;
  }

  static int Row(float z) { return static_cast<int>(std::lround(z / StepZ)); }

private:
  void Mark(const std::function<bool(float x, float z)>& hits, float zMin, float zMax) {
    for (int r = std::max(0, Row(zMin) - 1); r <= std::min(Rows() - 1, Row(zMax) + 1); ++r)
      for (int c = 0; c < Cells; ++c)
        if (hits(CellX(c), static_cast<float>(r) * StepZ))
          rows_[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
  }
  void Block(const ItemHandler& h) {
    const std::string& kind = h.cfg->prefab;
    glm::vec3 p = h.pos;
    auto box = [&](float hx, float hz) {
      Mark(
          [=](float x, float z) {
            return std::fabs(x - p.x) < hx + PlayerRad && std::fabs(z - p.z) < hz + PlayerRad;
          },
          p.z - hz - 1, p.z + hz + 1);
    };
    if (kind == "BOX_SMALL") box(ItemTemplates::BoxSmallHalf, ItemTemplates::BoxSmallHalf);
    if (kind == "BOX_LONG") box(ItemTemplates::BoxLongHalfX, ItemTemplates::BoxLongHalfZ);
    if (kind == "BARREL_RED")
      Mark(
          [=](float x, float z) {
            return glm::distance(glm::vec2(x, z), glm::vec2(p.x, p.z)) <
                   ItemTemplates::BarrelRadius + PlayerRad;
          },
          p.z - 1, p.z + 1);
    if (kind == "LAZER_RED") {
      // The live laser answers for its own geometry.
      auto* laser = dynamic_cast<ItemLazer*>(h.go.Get());
      float zb = p.z + DataAt(h.initData, 3);
      if (laser)
        Mark(
            [=](float x, float z) {
              return laser->XCollision({{x, z}, PlayerRad});
            },
            std::min(p.z, zb) - 1, std::max(p.z, zb) + 1);
    }
    if (kind == "WALK_BALL_A") {
      // The ball may be anywhere between its posts: the whole stretch is kept clear.
      glm::vec2 a(p.x, p.z), b(p.x + DataAt(h.initData, 2), p.z + DataAt(h.initData, 3));
      Mark(
          [=](float x, float z) {
            glm::vec2 q(x, z), ab = b - a;
            float t = glm::dot(ab, ab) > 0
                          ? std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                          : 0.0f;
            return glm::distance(q, a) < 0.6f || glm::distance(q, b) < 0.6f ||
                   glm::distance(q, a + ab * t) < 0.7f;
          },
          std::min(a.y, b.y) - 1, std::max(a.y, b.y) + 1);
    }
  }
  std::vector<std::vector<bool>> rows_;
};

// The most balls a route can earn: groups taken in order along the road, each one
// followed coin by coin, with the road between them passable.
int BestBalls(const Stage& stage, const StageGroupManager& groups) {
  const float reach = PickupRadius + PlayerRad - StepX / 2;
  RouteGrid grid(stage, stage.finishDist() + 2);
  struct Node {
    std::vector<glm::vec2> coins;  // in z order
    int size;
  };
  std::vector<Node> nodes;
  for (const auto& g : groups.groupList) {
    Node n{{}, g->MaxCount};
    for (const auto& c : g->coinList) n.coins.push_back({c->pos.x, c->pos.z});
    std::sort(n.coins.begin(), n.coins.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    bool followable = true;
    for (size_t i = 1; i < n.coins.size() && followable; ++i)
      followable = grid.Reaches(n.coins[i - 1], n.coins[i], reach);
    if (followable) nodes.push_back(n);
  }
  std::sort(nodes.begin(), nodes.end(),
            [](const Node& a, const Node& b) { return a.coins.front().y < b.coins.front().y; });
  std::vector<int> best(nodes.size(), -1);
  int answer = 0;
  for (size_t j = 0; j < nodes.size(); ++j) {
    if (grid.Reaches({0, 0}, nodes[j].coins.front(), reach)) best[j] = nodes[j].size;
    for (size_t i = 0; i < j; ++i)
      if (best[i] >= 0 && nodes[i].coins.back().y < nodes[j].coins.front().y &&
          grid.Reaches(nodes[i].coins.back(), nodes[j].coins.front(), reach))
        best[j] = std::max(best[j], best[i] + nodes[j].size);
    if (best[j] >= 0 && grid.Reaches(nodes[j].coins.back(), {0, stage.finishDist()}, 2 * Border))
      answer = std::max(answer, best[j]);
  }
  return answer;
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
    int balls = BestBalls(*stage, groups);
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
