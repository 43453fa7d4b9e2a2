// Coin groups by chaining, their numbers and colours, and the countdown.
#include <gtest/gtest.h>

#include "src/stage/stage.h"
#include "src/stage/stage_group_manager.h"
#include "stage/stage_fixture.h"

namespace {

std::vector<ItemHandlerPtr> Coins(const std::vector<std::pair<float, float>>& xz) {
  std::vector<ItemHandlerPtr> out;
  for (auto [x, z] : xz)
    out.push_back(ItemHandler::Build("coin_a", nullptr, eng::Json::array({x, z})));
  return out;
}

std::vector<int> GroupSizes(const StageGroupManager& m) {
  std::vector<int> sizes;
  for (const auto& g : m.groupList) sizes.push_back(g->MaxCount);
  return sizes;
}

TEST(StageGroups, CoinsChainIntoGroupsBelowOnePointFive) {
  struct Case {
    std::vector<std::pair<float, float>> coins;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {{{0, 10}, {1, 10}, {2, 10}}, {3}},
      {{{0, 10}, {2, 10}}, {1, 1}},
      {{{0, 10}, {1, 11}}, {2}},
      {{{0, 10}, {1, 11.2f}}, {1, 1}},
      {{{0, 10}, {0, 11.5f}}, {1, 1}},  // exactly 1.5 apart: not closer
      {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {3, 4}}, {5, 1}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    StageGroupManager m;
    m.GroupList(Coins(c.coins));
    EXPECT_EQ(GroupSizes(m), c.sizes);
    EXPECT_EQ(m.TotalCoins, static_cast<int>(c.coins.size()));
    EXPECT_EQ(m.GroupCount(), static_cast<int>(c.sizes.size()));
  }
}

TEST(StageGroups, ABridgingCoinJoinsTheOlderGroupAndGroupsNeverMerge) {
  auto coins = Coins({{0, 10}, {2, 10}, {1, 10}});
  StageGroupManager m;
  m.GroupList(coins);
  ASSERT_EQ(m.GroupCount(), 2);
  EXPECT_EQ(m.groupList[0]->coinList, (std::vector<ItemHandlerPtr>{coins[0], coins[2]}));
  EXPECT_EQ(m.groupList[1]->coinList, (std::vector<ItemHandlerPtr>{coins[1]}));
  EXPECT_EQ(coins[2]->group(), m.groupList[0]);
}

TEST(StageGroups, CoinsAreTakenInZOrderSoTheFarCoinStartsALaterGroup) {
  // In list order the z = 30 coin comes first, but the z = 10 pair forms group 0.
  auto coins = Coins({{0, 30}, {0, 10}, {0, 11}});
  StageGroupManager m;
  m.GroupList(coins);
  ASSERT_EQ(m.GroupCount(), 2);
  EXPECT_EQ(m.groupList[0]->MaxCount, 2);
  EXPECT_EQ(coins[0]->group()->GroupNum, 1);
}

TEST(StageGroups, NumbersRestartOnEveryRebuildAndColoursRepeatEveryFour) {
  auto coins = Coins({{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}});
  StageGroupManager m;
  m.GroupList(coins);
  m.GroupList(coins);
  ASSERT_EQ(m.GroupCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.groupList[static_cast<size_t>(i)]->GroupNum, i);
  EXPECT_EQ(m.groupList[4]->GroupNum % 4, 0);
}

TEST(StageGroups, CountdownCompletesAGroupOnceAndResets) {
  auto coins = Coins({{0, 10}, {0, 11}, {0, 12}});
  StageGroupManager m;
  std::vector<int> completed;
  m.OnGroupCollected += [&](StageGroupInfo& g) { completed.push_back(g.GroupNum); };
  m.GroupList(coins);
  StageGroupInfo& g = *m.groupList[0];
  coins[0]->OnCollected();
  coins[2]->OnCollected();
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(g.CurrCount, 1);
  coins[1]->OnCollected();
  EXPECT_EQ(completed, (std::vector<int>{0}));
  EXPECT_EQ(g.CurrCount, 3);
}

TEST(StageGroups, ARebuildDetachesTheOldGroups) {
  auto coins = Coins({{0, 10}, {0, 11}});
  StageGroupManager m;
  int completed = 0;
  m.OnGroupCollected += [&](StageGroupInfo&) { ++completed; };
  m.GroupList(coins);
  std::shared_ptr<StageGroupInfo> old = m.groupList[0];
  std::function<void()> oldCountdown = coins[0]->OnCollected;
  m.GroupList({coins[1]});
  oldCountdown();
  old->CountDown();
  EXPECT_EQ(completed, 0);
  coins[1]->OnCollected();
  EXPECT_EQ(completed, 1);
}

using StageGroupColours = StageTest;

TEST_F(StageGroupColours, LiveCoinsLearnTheirGroupNumberNowAndWhenMadeAgain) {
  FakeFactory factory(scene());
  Stage stage;
  stage.SetItemFactory(&factory);
  for (float z : {5.0f, 10.0f, 11.0f, 30.0f}) stage.AddItem("coin_a", eng::Json::array({0, z}));
  stage.AddItem("jewel_a", eng::Json::array({2, 5}));
  G::isRoundStarted = true;
  stage.SetViewPoint({0, 0, 0});
  StageGroupManager m;
  m.GroupList(stage.RebuildCoinList());
  EXPECT_EQ(&stage.RebuildCoinList(), &stage.RebuildCoinList());
  auto number = [&](int section, int i) {
    return static_cast<FakeItem*>(stage.section(section).ItemList[static_cast<size_t>(i)]->go.Get())
        ->groupNumber;
  };
  EXPECT_EQ(number(0, 0), 0);
  EXPECT_EQ(number(0, 1), 1);
  EXPECT_EQ(number(0, 2), 1);
  EXPECT_EQ(number(0, 3), -1);  // the jewel has no group
  stage.SetViewPoint({0, 0, 200});
  stage.SetViewPoint({0, 0, 0});
  EXPECT_EQ(number(1, 0), 2);
}

}  // namespace
