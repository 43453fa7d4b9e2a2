// Texts by id.
#include "src/config/locale.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/log/log.h"
#include "support/game_state.h"
#include "support/temp_dir.h"

namespace {

// Checks text lookup by id through the static Locale calls, before and after Init has read a
// locale.json that a test writes into its data folder. The fixture resets the game statics on both
// sides of each test, so a loaded table does not carry over. Its members exist before the first
// reset and outlive the last one, so the log capture covers both.
struct LocaleTest : ::testing::Test {
  testsupport::ScopedFolders folders;
  eng::log::ScopedCapture log;
  LocaleTest() { testsupport::ResetGameStatics(); }
  ~LocaleTest() override { testsupport::ResetGameStatics(); }
};

}  // namespace

TEST_F(LocaleTest, LookupsBeforeInitAreMarked) {
  EXPECT_EQ(Locale::Get("level"), "###level:en");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "LOCALIZE> id: level, loc: en"), 1);
}

TEST_F(LocaleTest, TextsArraysAndMissingIds) {
  folders.data.Write("locale.json", R"({"level": {"en": "Level", "ru": "Уровень"},
      "tap": {"en": ["a", "b", "c"]}, "none": {"en": []}, "flat": "not a table", "ru_only": {"ru": "x"}})");
  Locale::Init();
  EXPECT_EQ(Locale::Get("level"), "Level");
  std::set<std::string> seen;
  // A lookup of an array gives one element, not the joined texts. The set drops repeats, so 200
  // lookups must between them turn up all three.
  for (int i = 0; i < 200; ++i) seen.insert(Locale::Get("tap"));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Locale::Get("none"), "");
  EXPECT_EQ(Locale::Get("missing"), "");
  EXPECT_EQ(Locale::Get("ru_only"), "");
  // The one entry that is not a table of languages is named once at the load.
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "locale.json: flat"), 1);
  // Looked up last: a marked text came with an error line in the test above, and another line here
  // would upset the count of one.
  EXPECT_EQ(Locale::Get("flat"), "###flat:en");
}

TEST_F(LocaleTest, MissingFileGivesEmptyTexts) {
  Locale::Init();
  EXPECT_EQ(Locale::Get("level"), "");
}
