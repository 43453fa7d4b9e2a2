// Coin groups by chaining, their numbers and colours, and the countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <random>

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

// The grouping rule written plainly: in z order, each coin tries every group from the
// oldest and joins the first with a member closer than 1.5. Group members as indices into
// the coin list.
std::vector<std::vector<size_t>> GroupsByThePlainRule(const std::vector<ItemHandlerPtr>& coins) {
  std::vector<size_t> order(coins.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return coins[a]->pos.z * 10.0f < coins[b]->pos.z * 10.0f;
  });
  std::vector<std::vector<size_t>> groups;
  for (size_t c : order) {
    auto near = [&](const std::vector<size_t>& g) {
      return std::any_of(g.begin(), g.end(), [&](size_t m) {
        return glm::distance(coins[m]->pos, coins[c]->pos) < 1.5f;
      });
    };
    auto it = std::find_if(groups.begin(), groups.end(), near);
    if (it == groups.end())
      groups.push_back({c});
    else
      it->push_back(c);
  }
  return groups;
}

// A dense stage of about 6,000 coins: lines, blocks and rings that touch and bridge each
// other, coins given twice, coins an ulp apart in z (which the order by z * 10 may swap),
// listed in a shuffled order.
std::vector<std::pair<float, float>> CrowdedCoins() {
  std::mt19937 rng(14);
  auto uniform = [&](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() % 1000000) / 1000000.0f;
  };
  std::vector<std::pair<float, float>> xz;
  for (float z = 0; z < 5000; z += uniform(2, 12)) {
    float x = uniform(-2.5f, 2.5f);
    switch (rng() % 6) {
      case 0:  // a line along the road, steps just under or over the join distance
        for (int i = 0; i < 12; ++i)
          xz.emplace_back(x, z + static_cast<float>(i) * uniform(1.2f, 1.7f));
        break;
      case 1:  // a block
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j)
            xz.emplace_back(x + static_cast<float>(i) - 1.5f, z + static_cast<float>(j) * 1.1f);
        break;
      case 2:  // a ring
        for (int i = 0; i < 10; ++i)
          xz.emplace_back(x + 2 * std::cos(static_cast<float>(i) * 0.628f),
                          z + 2 * std::sin(static_cast<float>(i) * 0.628f));
        break;
      case 3:  // a coin given twice, and one an ulp further along
        xz.emplace_back(x, z);
        xz.emplace_back(x, z);
        xz.emplace_back(x + 1.4999f, std::nextafter(z, 1e9f));
        break;
      case 4:  // one coin just out of reach of another, and one an ulp nearer
        xz.emplace_back(x, z);
        xz.emplace_back(x, z + 1.5f);
        xz.emplace_back(x, std::nextafter(z + 1.5f, 0.0f));
        break;
      default:  // scattered
        for (int i = 0; i < 6; ++i) xz.emplace_back(uniform(-3, 3), z + uniform(0, 4));
        break;
    }
  }
  std::shuffle(xz.begin(), xz.end(), rng);
  return xz;
}

TEST(StageGroups, ACrowdedStageGroupsAsThePlainRuleDoes) {
  auto coins = Coins(CrowdedCoins());
  ASSERT_GT(coins.size(), 5000u);
  StageGroupManager m;
  m.GroupList(coins);
  std::map<const ItemHandler*, size_t> index;
  for (size_t i = 0; i < coins.size(); ++i) index[coins[i].get()] = i;
  std::vector<std::vector<size_t>> got;
  for (const auto& g : m.groupList) {
    EXPECT_EQ(g->GroupNum, static_cast<int>(got.size()));
    got.emplace_back();
    for (const ItemHandlerPtr& c : g->coinList) got.back().push_back(index.at(c.get()));
  }
  std::vector<std::vector<size_t>> expected = GroupsByThePlainRule(coins);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t g = 0; g < expected.size(); ++g) ASSERT_EQ(got[g], expected[g]) << "group " << g;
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
