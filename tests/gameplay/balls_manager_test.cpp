/*
 * Feeds hand-made groups to a BallsManager and checks that balls leave from the newest group
 * first, coloured by group number modulo 4, with the running total and the events keeping step.
 */
#include "src/gameplay/balls_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/object/scene.h"
#include "src/stage/stage_group_info.h"
#include "support/engine_fixture.h"

namespace {

std::shared_ptr<StageGroupInfo> Group(int num, int size) {
  auto g = std::make_shared<StageGroupInfo>();
  g->GroupNum = num;
  g->MaxCount = g->CurrCount = size;
  return g;
}

TEST_F(EngineTest, BallStackTakesFromTheLatestGroupFirst) {
  BootEmpty();
  auto& balls = scene().CreateObject("ctx").AddComponent<BallsManager>();
  std::vector<int> addedSeen, deleted;
  balls.OnAddGroup += [&](StageGroupInfo& g) {
    // Listeners see the group before it counts.
    addedSeen.push_back(balls.CurrCount);
    EXPECT_NE(balls.PeekTopBallColor(), g.GroupNum % 4);
  };
  balls.OnDelGroup += [&](StageGroupInfo& g) { deleted.push_back(g.GroupNum); };
  EXPECT_EQ(balls.PopTopBall(), -1);  // empty: nothing changes
  EXPECT_EQ(balls.CurrCount, 0);

  // The numbers give different colours, 1 % 4 = 1 and 6 % 4 = 2, so each pop below shows which
  // group it came from.
  auto a = Group(1, 3), b = Group(6, 5);
  balls.OnGroupCollected(*a);
  balls.OnGroupCollected(*b);
  EXPECT_EQ(addedSeen, (std::vector<int>{0, 3}));
  EXPECT_EQ(balls.CurrCount, 8);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(balls.PeekTopBallColor(), 2);
    EXPECT_EQ(balls.PopTopBall(), 2);
    // The delete event belongs to the pop that empties the group, the fifth, not to the one after
    // it.
    EXPECT_EQ(deleted.size(), i == 4 ? 1u : 0u);
  }
  EXPECT_EQ(deleted, (std::vector<int>{6}));
  EXPECT_EQ(balls.PopTopBall(), 1);
  EXPECT_EQ(balls.CurrCount, 2);
  // Popping lowers the collected group's own count too: 3 - 1 = 2.
  EXPECT_EQ(a->CurrCount, 2);
}

TEST_F(EngineTest, GroupNumbersShareColoursModuloFour) {
  BootEmpty();
  auto& balls = scene().CreateObject("ctx").AddComponent<BallsManager>();
  for (int num : {0, 4, 8}) {
    auto g = Group(num, 1);
    balls.OnGroupCollected(*g);
    EXPECT_EQ(balls.PopTopBall(), 0);
  }
}

}  // namespace
