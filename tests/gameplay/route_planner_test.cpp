// The route planner on small roads built from the game's item templates: it steers round
// what blocks the road, takes coins on the way, reports them, and says when no way is clear.
#include "src/autoplay/route_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "src/scenes/item_templates.h"
#include "src/stage/item_factory.h"
#include "src/stage/stage.h"
#include "stage/stage_fixture.h"

namespace {

constexpr float FrameTime = 1.0f / 60;

class RoutePlannerTest : public StageTest {
protected:
  RoutePlannerTest() {
    auto& factory = scene().CreateObject("factory").AddComponent<ItemFactory>();
    ItemTemplates::SetupFactory(factory);
    stage.SetItemFactory(&factory);
    rider.info.BaseSpeed = 10;
    rider.info.BaseAccel = 1;
    rider.info.LongTapVSpeedAdd = 2;
    rider.info.ShiftTension = 3;
  }
  // Adds the items, then makes the whole road live.
  void Lay(const std::vector<std::pair<const char*, const char*>>& items) {
    for (auto [id, data] : items) ASSERT_TRUE(stage.AddItem(id, eng::Json::parse(data))) << data;
    stage.SetViewPoint({0, 0, 0});
  }
  RoutePlanner::Route PlanTo(float z) {
    return RoutePlanner().PlanTo(stage, rider, FrameTime, 0.0, z);
  }
  // The route's x where the robot is at road z.
  float XAt(const RoutePlanner::Route& r, float z) {
    PlayerMover::Forward f = rider.forward;
    int frame = 0;
    for (; f.z < z; ++frame) f = PlayerMover::ForwardAfter(rider.info, f, 1, FrameTime);
    return r.RowFrameX(float(frame));
  }
  std::vector<float> CoinZs(const RoutePlanner::Route& r) {
    std::vector<float> z;
    for (const ItemHandler* c : r.coins) z.push_back(c->pos.z);
    std::sort(z.begin(), z.end());
    return z;
  }

  Stage stage;
  RoutePlanner::Rider rider;
};

TEST_F(RoutePlannerTest, AWholeRideTakesTheCoinsRoundTheBlocksAndReportsThem) {
  // A box in the middle, a coin line on the left behind it, and a coin the route cannot
  // also take: far right in the same row as one on the left.
  Lay({{"block_a", "[0, 20]"},
       {"coin_a", "[-2, 30]"},
       {"coin_a", "[-2, 31]"},
       {"coin_a", "[-2, 32]"},
       {"coin_a", "[2.5, 32]"},
       {"block_a", "[-2, 45]"}});
  RoutePlanner::Route r = PlanTo(60);
  EXPECT_TRUE(r.clear);
  EXPECT_GE(r.endZ, 60.0f);
  EXPECT_EQ(CoinZs(r), (std::vector<float>{30, 31, 32}));
  EXPECT_GT(std::abs(XAt(r, 20)), 0.5f + 0.2f + RoutePlanner::HardMargin);
  for (float z : {30.0f, 31.0f, 32.0f}) EXPECT_NEAR(XAt(r, z), -2.0f, 0.4f) << z;
  EXPECT_GT(std::abs(XAt(r, 45) + 2.0f), 0.5f + 0.2f + RoutePlanner::HardMargin);
}

TEST_F(RoutePlannerTest, ALaserAcrossTheWholeRoadLeavesNoClearWay) {
  Lay({{"laser_a", "[-3, 30, 6, 0]"}, {"coin_a", "[0, 40]"}});
  EXPECT_FALSE(PlanTo(50).clear);
  // Short of it, the way is clear.
  EXPECT_TRUE(PlanTo(25).clear);
}

TEST_F(RoutePlannerTest, TheDriversWindowIsASecondAndAHalfAhead) {
  Lay({{"coin_a", "[1, 5]"}});
  RoutePlanner::Route r = RoutePlanner().Plan(stage, rider, FrameTime, 0.0);
  EXPECT_EQ(r.x.size(), size_t(RoutePlanner::Rows));
  EXPECT_TRUE(r.clear);
  EXPECT_EQ(CoinZs(r), (std::vector<float>{5}));
}

// The driver plans again before its window reaches an obstacle the last plan could not see:
// the plan tells where the nearest one beyond its rows begins (coins do not count).
TEST_F(RoutePlannerTest, APlanTellsWhereTheNearestObstacleBeyondItBegins) {
  Lay({{"block_a", "[0, 10]"},
       {"coin_a", "[1, 40]"},
       {"block_a", "[1, 60]"},
       {"block_a", "[-1, 55]"},
       {"laser_a", "[-3, 50, 2, 3]"}});
  RoutePlanner planner;
  RoutePlanner::Route r = planner.Plan(stage, rider, FrameTime, 0.0);
  ASSERT_LT(r.endZ, 40.0f);
  // The laser's near end, less the planner's look-around.
  EXPECT_FLOAT_EQ(r.unseenZ, 48.0f);
  stage.DeleteItemOnPos({-3, 0, 50}, false);
  stage.DeleteItemOnPos({-1, 0, 55}, false);
  stage.DeleteItemOnPos({1, 0, 60}, false);
  EXPECT_EQ(planner.Plan(stage, rider, FrameTime, 0.0).unseenZ,
            std::numeric_limits<float>::infinity());
}

}  // namespace
