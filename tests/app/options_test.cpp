// The command line of the game.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// 0 frames and 0 fps are refused on the command line, so here they can only mean that the option
// was not given.
TEST(ParseOptions, NoArgumentsGiveTheDefaults) {
  ParsedOptions p = ParseOptions({});
  ASSERT_TRUE(p.options);
  EXPECT_FALSE(p.options->headless);
  EXPECT_EQ(p.options->frames, 0);
  EXPECT_EQ(p.options->fps, 0);
  EXPECT_EQ(p.options->scene, "a_loader");
  EXPECT_FALSE(p.options->seed);
}

// Mixes "--name value" with "--name=value" in one call, so taking a word too many or too few would
// upset the options after it.
TEST(ParseOptions, ReadsEveryOptionInBothSpellings) {
  ParsedOptions p = ParseOptions({"--headless", "--frames", "120", "--fps=60", "--scene", "a_game",
                                  "--data-dir=/tmp/d", "--package-dir", "/tmp/p", "--log-file",
                                  "/tmp/l.log", "--seed=42", "--log-events"});
  ASSERT_TRUE(p.options) << p.error;
  const Options& o = *p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.scene, "a_game");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.packageDir, "/tmp/p");
  EXPECT_EQ(o.logFile, "/tmp/l.log");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.logEvents);
  EXPECT_TRUE(ParseOptions({"-h"}).options->help);
  EXPECT_TRUE(ParseOptions({"--version"}).options->version);
  // A fractional rate has to come through without rounding.
  EXPECT_DOUBLE_EQ(ParseOptions({"--fps", "29.97"}).options->fps, 29.97);
}

// A row names the arguments and a part of the error they must cause, so the wording around that
// part may change.
TEST(ParseOptions, RefusesWhatItCannotUse) {
  struct Case {
    Args args;
    const char* errorHas;
  };
  // The rows go from unknown names, and a value given to a plain flag, through missing values to
  // unusable ones. "12x" must not read as 12, and 99999999999 is above 4294967295, the largest
  // unsigned 32-bit number.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"game.json"}, "unknown option"},
      {{"--headless=1"}, "unknown option"},
      {{"--frames"}, "needs a value"},
      {{"--headless", "--log-file"}, "needs a value"},
      {{"--frames", "ten"}, "bad value 'ten'"},
      {{"--frames", "12x"}, "bad value"},
      {{"--frames", "0"}, "bad value"},
      {{"--frames", "-5"}, "bad value"},
      {{"--fps", "0"}, "bad value"},
      {{"--fps", "nan"}, "bad value"},
      {{"--fps", "1e9"}, "bad value"},
      {{"--seed", "-1"}, "bad value"},
      {{"--seed", "99999999999"}, "bad value"},
      {{"--scene="}, "bad value"},
      {{"--data-dir", ""}, "bad value"},
  };
  for (const Case& c : cases) {
    ParsedOptions p = ParseOptions(c.args);
    EXPECT_FALSE(p.options) << c.args[0];
    EXPECT_NE(p.error.find(c.errorHas), std::string::npos) << c.args[0] << ": " << p.error;
  }
}

TEST(ParseOptions, UsageNamesEveryOption) {
  const std::string usage = Usage();
  // The flags are listed by hand, so a new option has to be added here or checked elsewhere, as
  // --control is in its own test.
  for (const char* flag :
       {"--headless", "--frames", "--fps", "--scene", "--data-dir", "--package-dir", "--log-file",
        "--seed", "--log-events", "--help", "--version"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
