// Texts by id, and vibration under the player's setting.
#include "src/config/locale.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/log/log.h"
#include "engine/platform/haptics.h"
#include "src/config/conf_db.h"
#include "src/core/vibrator_wrapper.h"
#include "support/game_state.h"
#include "support/temp_dir.h"

namespace {

// Locale and ConfDB keep static data, so it is reset on both sides of a test and a table loaded by
// one cannot reach the next.
struct LocaleTest : ::testing::Test {
  testsupport::ScopedFolders folders;
  eng::log::ScopedCapture log;
  LocaleTest() { testsupport::ResetGameStatics(); }
  ~LocaleTest() override { testsupport::ResetGameStatics(); }
};

}  // namespace

TEST_F(LocaleTest, LookupsBeforeInitAreMarked) {
  // The marker is built from the id and the language, and the lookup also logs an error.
  EXPECT_EQ(Locale::Get("level"), "###level:en");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "LOCALIZE> id: level, loc: en"), 1);
}

TEST_F(LocaleTest, TextsArraysAndMissingIds) {
  folders.data.Write("locale.json", R"({"level": {"en": "Level", "ru": "Уровень"},
      "tap": {"en": ["a", "b", "c"]}, "none": {"en": []}, "flat": "not a table", "ru_only": {"ru": "x"}})");
  Locale::Init();
  EXPECT_EQ(Locale::Get("level"), "Level");
  std::set<std::string> seen;
  // An array entry yields one of its elements per call. With three elements, 200 calls make it
  // practically impossible to miss one if the choice is even.
  for (int i = 0; i < 200; ++i) seen.insert(Locale::Get("tap"));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  // An empty array, an unknown id and an absent language all give an empty text without a log
  // line, which the total of one line below confirms.
  EXPECT_EQ(Locale::Get("none"), "");
  EXPECT_EQ(Locale::Get("missing"), "");
  EXPECT_EQ(Locale::Get("ru_only"), "");
  // The one entry that is not a table of languages is named once at the load.
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "locale.json: flat"), 1);
  EXPECT_EQ(Locale::Get("flat"), "###flat:en");
}

TEST_F(LocaleTest, MissingFileGivesEmptyTexts) {
  Locale::Init();
  EXPECT_EQ(Locale::Get("level"), "");
}

TEST(VibratorWrapper, FollowsTheSettingAndIgnoresNonPositiveTimes) {
  auto haptics = std::make_unique<eng::NullHaptics>();
  // Ownership moves to Haptics on the next line, so this raw pointer is valid only until another
  // instance is installed at the end.
  eng::NullHaptics* h = haptics.get();
  eng::Haptics::Install(std::move(haptics));
  struct Case {
    int use_vibro;
    int64_t time;
    bool vibrates;
  } cases[] = {{1, 100, true}, {2, 350, true}, {0, 350, false}, {1, 0, false}, {1, -5, false}};
  // Any non-zero setting here allows vibration, but a time of zero or less still suppresses it.
  for (const auto& c : cases) {
    ConfDB::stat.use_vibro = c.use_vibro;
    int before = h->requests;
    VibratorWrapper::Vibrate(c.time);
    EXPECT_EQ(h->requests - before, c.vibrates ? 1 : 0) << c.use_vibro << " " << c.time;
    if (c.vibrates) {
      EXPECT_EQ(h->lastMilliseconds, c.time);
    }
  }
  ConfDB::stat = {};
  eng::Haptics::Install(std::make_unique<eng::NullHaptics>());
}
