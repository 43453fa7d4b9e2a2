// Which stage is current, the saved results, and the user level slots.
#include "src/stage/stage_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/random/random.h"
#include "src/config/conf_db.h"
#include "src/stage/stage_user_manager.h"
#include "support/engine_fixture.h"

namespace {

// Maps and results live in the global ConfDB, so the destructor resets it to keep one test's
// bundle out of the next.
class StageChoice : public ::testing::Test {
protected:
  ~StageChoice() override { ConfDB::Reset(); }
  // Maps numbered 1.. with ids 101.., and their results.
  void Bundle(std::vector<int> nums, std::vector<int> complete) {
    BundleInfo b;
    for (size_t i = 0; i < nums.size(); ++i) {
      // The id follows the position in the list, not the number: nums {2, 1, 3} give map 101
      // number 2 and map 102 number 1.
      b.maps.push_back({nums[i], 101 + static_cast<int64_t>(i)});
      UserStatInfo::SMapRes r;
      r.id = 101 + static_cast<int64_t>(i);
      r.is_complete = complete[i];
      // Results are appended while the bundle below is replaced, so a second call within one test
      // needs ConfDB::Reset() first.
      ConfDB::stat.map_result.push_back(r);
    }
    ConfDB::mapBundles = {b};
  }
  eng::log::ScopedCapture log;
};

TEST_F(StageChoice, TutorialPlaysStageOneWhateverTheResults) {
  Bundle({2, 1, 3}, {0, 1, 1});
  StageManager::Init(true);
  EXPECT_EQ(StageManager::stageNUM, 1);
  // Number 1 stands second in the bundle, hence id 102, and its completed result does not matter.
  EXPECT_EQ(StageManager::stageID, 102);
  EXPECT_EQ(StageManager::currStageFileName(), "102.json");
}

TEST_F(StageChoice, FirstStageNotYetCompletedInBundleOrder) {
  Bundle({1, 2, 3}, {1, 0, 0});
  StageManager::Init(false);
  EXPECT_EQ(StageManager::stageNUM, 2);
  EXPECT_EQ(StageManager::currStageFileName(), "102.json");
}

TEST_F(StageChoice, AllCompletedPicksAStageFromTheMiddle) {
  // The 2 shows that a result above 1 counts as completed too; otherwise stage 3 would be chosen
  // every time.
  Bundle({1, 2, 3, 4, 5}, {1, 1, 2, 1, 1});
  std::set<int> seen;
  // Many seeds are tried so that each of 2, 3 and 4 turns up, while a single pick of 1 or 5 would
  // break the set comparison.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    eng::Random::Seed(seed);
    StageManager::Init(false);
    EXPECT_EQ(StageManager::stageID, 100 + StageManager::stageNUM);
    seen.insert(StageManager::stageNUM);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
}

TEST_F(StageChoice, BundlesWithoutAChoiceFallBackToTheFirstStageWithAWarning) {
  Bundle({2, 3}, {0, 0});
  StageManager::Init(true);  // no stage numbered 1
  EXPECT_EQ(StageManager::stageNUM, 2);
  EXPECT_EQ(StageManager::stageID, 101);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "StageManager.Init>"), 1);
  // Clears the results as well as the bundle; the log is kept, so the warning counts run on from 1
  // to 3.
  ConfDB::Reset();
  Bundle({1, 2}, {1, 1});
  StageManager::Init(false);  // too few stages for the random pick
  EXPECT_EQ(StageManager::stageNUM, 1);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "StageManager.Init>"), 2);
  ConfDB::Reset();
  StageManager::Init(false);  // no bundle at all: the choice stays
  EXPECT_EQ(StageManager::stageNUM, 1);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "StageManager.Init>"), 3);
}

TEST_F(StageChoice, ALevelNamedOnTheCommandLineTakesItsNumberFromTheBundle) {
  Bundle({2, 1, 3}, {0, 0, 0});
  struct Case {
    // An id absent from the bundle is kept with number 0, whereas a name that is not just digits
    // and .json gives 0 for both.
    const char* file;
    int64_t id;
    int32_t num;
  } cases[] = {{"102.json", 102, 1},    {"103.json", 103, 3},   {"999.json", 999, 0},
               {"ustage_2.json", 0, 0}, {"102.json.bak", 0, 0}, {"", 0, 0}};
  for (const Case& c : cases) {
    // 7 matches no expected number, so a call that left the old value in place would show.
    StageManager::stageNUM = 7;
    StageManager::SelectByFileName(c.file);
    EXPECT_EQ(StageManager::stageID, c.id) << c.file;
    EXPECT_EQ(StageManager::stageNUM, c.num) << c.file;
  }
}

TEST_F(StageChoice, FindStageStatAnswersTheFirstResultOfTheMap) {
  Bundle({1, 2}, {0, 3});
  // A second row for map 102, after the one Bundle wrote with is_complete 3; the lookup must stop
  // at the earlier row.
  ConfDB::stat.map_result.push_back({102, 0, 0, 0, 0, 0, 0, 9});
  ASSERT_TRUE(StageManager::FindStageStat(102));
  EXPECT_EQ(StageManager::FindStageStat(102)->is_complete, 3);
  EXPECT_EQ(StageManager::FindStageStat(999), nullptr);
}

TEST(StageUserSlots, FiveSlotsWithoutWrapping) {
  // The level is static and outlives the test, so it is set here and put back to 0 at the end.
  StageUserManager::currLevel = 0;
  StageUserManager::SelectPrev();
  EXPECT_EQ(StageUserManager::currLevel, 0);
  // Six steps from 0 would pass the last slot; the level stops at 4 instead of wrapping to 0.
  for (int i = 0; i < 6; ++i) StageUserManager::SelectNext();
  EXPECT_EQ(StageUserManager::currLevel, 4);
  EXPECT_EQ(StageUserManager::currStageFileName(), "ustage_4.json");
  StageUserManager::SelectPrev();
  StageUserManager::SelectPrev();
  EXPECT_EQ(StageUserManager::currStageFileName(), "ustage_2.json");
  StageUserManager::currLevel = 0;
}

}  // namespace
