// The advert facade with and without providers, and the analytics gate.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/json/json.h"
#include "src/core/g.h"
#include "src/online/ads.h"
#include "src/online/ads_providers.h"
#include "src/online/analytics.h"
#include "src/online/sdk/sdk_event_log.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/temp_dir.h"

namespace {

// Checks what the advert and analytics calls do by counting their callbacks and reading back the
// event log they write in the data folder. AdsTest boots an empty scene, because advert providers
// are components: a test adds them to an object or leaves them out, then calls ADS. AnalyticsTest
// needs no engine and resets the game's statics around each test instead. Both parse the log as
// one JSON object per line.
struct AdsTest : EngineTest {
  AdsTest() { BootEmpty(); }
  // The interstitial requests in the event log, as their "shown" flags.
  std::vector<std::string> Interstitials() const {
    std::vector<std::string> out;
    // A log that does not exist yet counts as empty, so the result is an empty list.
    std::istringstream in(folders.data.Exists(sdk::EventLogName)
                              ? folders.data.Read(sdk::EventLogName)
                              : std::string());
    for (std::string line; std::getline(in, line);) {
      eng::Json e = eng::Json::parse(line);
      // The flag is logged as text, "1" or "0", and not as a boolean.
      if (e["sdk"] == "ads" && e["name"] == "interstitial") out.push_back(e["props"]["shown"]);
    }
    return out;
  }
  testsupport::ScopedFolders folders;
  int rewards = 0, closes = 0;
  std::function<void()> onReward = [this] { ++rewards; };
  std::function<void()> onClose = [this] { ++closes; };
};

struct AnalyticsTest : ::testing::Test {
  testsupport::ScopedFolders folders;
  // The folders member is built before this body runs and outlives the destructor's body, so both
  // resets happen with the test's own folders in place.
  AnalyticsTest() { testsupport::ResetGameStatics(); }
  ~AnalyticsTest() override { testsupport::ResetGameStatics(); }
  std::vector<eng::Json> Events() const {
    std::vector<eng::Json> out;
    // There is no check that the log exists, so call this after at least one event has been
    // written.
    std::istringstream in(folders.data.Read(sdk::EventLogName));
    for (std::string line; std::getline(in, line);) out.push_back(eng::Json::parse(line));
    return out;
  }
};

}  // namespace

TEST_F(AdsTest, WithoutProvidersTheRewardIsCancelledAndTheInterstitialSkipped) {
  EXPECT_FALSE(ADS::IsAvaliableReward());
  ADS::OpenReward(onReward, onClose);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  int after = 0;
  // The continuation must run even though nothing was shown, or the game would wait for it
  // forever.
  ADS::OpenInter([&] { ++after; });
  EXPECT_EQ(after, 1);
  EXPECT_EQ(Interstitials(), std::vector<std::string>{"0"});
}

TEST_F(AdsTest, ProvidersGrantAtOnceAndEachRequestOnlyOnce) {
  auto& obj = scene().CreateObject("ads");
  auto& video = obj.AddComponent<AdsRevardVideo>();
  auto& inter = obj.AddComponent<AdsInterstetial>();
  // The instance is set within AddComponent: no frame has run yet.
  EXPECT_EQ(AdsInterstetial::inst, &inter);
  EXPECT_TRUE(ADS::IsAvaliableReward());
  ADS::OpenReward(onReward, onClose);
  EXPECT_EQ(rewards, 1);
  int second = 0;
  // Had the first reward handler stayed registered, this second request would run it again and
  // `rewards` would be 2.
  ADS::OpenReward([&] { ++second; }, onClose);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(video.OnEarnedReward.size(), 1u);  // only the empty starting handler is left
  int after = 0;
  ADS::OpenInter([&] { ++after; });
  ADS::OpenInter([&] { ++after; });
  EXPECT_EQ(after, 2);
  EXPECT_EQ(Interstitials(), (std::vector<std::string>{"1", "1"}));
}

TEST_F(AdsTest, AVideoClosedEarlyOnlyCloses) {
  // The provider exists here, so the close comes from the flag and not from a missing provider.
  scene().CreateObject("ads").AddComponent<AdsRevardVideo>().closedEarly = true;
  ADS::OpenReward(onReward, onClose);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(AnalyticsTest, EditModeGatesTheLevelEventsButNotTheMainMenu) {
  G::isEditMode = true;
  ANALYTICS::sync_start();
  ANALYTICS::level_start(3);
  ANALYTICS::level_end(3, true);
  ANALYTICS::main_menu();
  auto events = Events();
  // Four calls leave one event: sync_start and both level events are held back.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "main_menu");

  // Edit mode is off again, so it cannot be what keeps game_start out of the log. The count has to
  // stay at the one main_menu event.
  G::isEditMode = false;
  ANALYTICS::used = false;
  ANALYTICS::game_start();
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(AnalyticsTest, RoundEventsCarryTheirPropertiesAndTellThePublisher) {
  G::isEditMode = false;
  ANALYTICS::level_start(2);
  // Integer division: 700 / 9 is 77, the "pval" expected below.
  ANALYTICS::level_finished(2, 7 * 100 / 9);
  ANALYTICS::level_end(2, false);
  auto e = Events();
  // Three calls make five events: level_start with the publisher's copy after it, level_finish,
  // then level_fail and an event with "win" 0.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0]["name"], "level_start");
  EXPECT_EQ(e[0]["props"]["num"], "2");
  EXPECT_EQ(e[1]["sdk"], "publisher");
  EXPECT_EQ(e[1]["props"]["level"], "2");
  EXPECT_EQ(e[2]["name"], "level_finish");
  EXPECT_EQ(e[2]["props"], eng::Json::parse(R"({"lnum": "2", "pval": "77"})"));
  EXPECT_EQ(e[3]["name"], "level_fail");
  EXPECT_EQ(e[4]["props"]["win"], "0");
  // The properties are logged as text, but the time is a number.
  EXPECT_TRUE(e[4]["time"].is_number());
}
