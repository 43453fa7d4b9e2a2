// The nesting scan every reader of outside text runs before nlohmann's recursive parser.
#include <gtest/gtest.h>

#include "engine/json/json.h"

namespace {

TEST(JsonDepth, CountsNestingOutsideStrings) {
  EXPECT_FALSE(eng::JsonDeeperThan("[[[]]]", 3));
  EXPECT_TRUE(eng::JsonDeeperThan("[[[[]]]]", 3));
  // Brackets inside strings do not count.
  EXPECT_FALSE(eng::JsonDeeperThan(R"(["[[[[\"[[[["])", 1));
}

}  // namespace
