// The autoplay driver rides every stage of the bundle to the finish, through the touch
// surface only, without touching an obstacle, and picks up coin groups on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "support/round_fixture.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/stage_group_info.h"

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

class AutoplayRide : public RoundTest, public ::testing::WithParamInterface<std::string> {
protected:
  AutoplayRide() { driver = &engine().AddSystem<AutoplayDriver>(); }
  AutoplayDriver* driver = nullptr;
};

TEST_P(AutoplayRide, CrossesTheFinishWithoutAnImpact) {
  Open(GetParam());
  int groups = 0;
  ctx().BallsManager->OnAddGroup += [&](StageGroupInfo&) { ++groups; };
  float finish = ctx().TripManager->FinishDist();
  // Twice the time the cruising speed needs, and the stop after the line.
  int maxFrames = int(finish / 12.0f * 60.0f) * 2 + 600;
  int frames = 0;
  while (stopped == 0 && impacts == 0 && frames++ < maxFrames) Frames(1);

  std::string where;
  for (const auto& line : log->Lines())
    if (line.text.find("TripManager> impact") != std::string::npos) where = line.text;
  EXPECT_EQ(impacts, 0) << where;
  EXPECT_EQ(finished, 1) << "reached z " << PlayerZ() << " of " << finish;
  EXPECT_EQ(stopped, 1);
  EXPECT_GE(groups, 1);
  EXPECT_GT(driver->replans(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bundle, AutoplayRide, ::testing::ValuesIn(BundledStages()),
                         [](const auto& stage) {
                           return stage.param.substr(0, stage.param.find('.'));
                         });

// An empty list would pass every ride above without running one.
TEST(AutoplayBundle, ListsTheShippedStages) { EXPECT_GE(BundledStages().size(), 15u); }

}  // namespace
