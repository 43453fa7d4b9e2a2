// --control: how the rounds of the program are steered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// A row gives the arguments, whether they parse and, if they do, the expected buttonsControl; the
// last field is not read for a refused row.
TEST(ControlOption, NamesTheSteeringAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    bool buttons;
  };
  // Without the option the steering is touch, and the value is case sensitive, so "Buttons" is
  // refused.
  const Case cases[] = {
      {{}, true, false},
      {{"--control", "touch"}, true, false},
      {{"--control", "buttons"}, true, true},
      {{"--control=buttons", "--scene", "a_game"}, true, true},
      {{"--control", "keys"}, false, false},
      {{"--control", "Buttons"}, false, false},
      {{"--control"}, false, false},
      // The autoplay's finger drag is not read by the buttons.
      {{"--control", "buttons", "--autoplay"}, false, false},
      {{"--control", "touch", "--autoplay"}, true, false},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    ParsedOptions p = ParseOptions(c.args);
    // A wrong result stops the test here, because p.options is dereferenced next.
    ASSERT_EQ(bool(p.options), c.ok) << line << p.error;
    if (c.ok) {
      EXPECT_EQ(p.options->buttonsControl, c.buttons) << line;
    } else {
      EXPECT_FALSE(p.error.empty()) << line;
    }
  }
  // The help text has to name the option too.
  EXPECT_NE(Usage().find("--control"), std::string::npos);
}

}  // namespace
