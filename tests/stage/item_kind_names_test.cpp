// The two item enumerations and their catalogue names.
#include "src/stage/map_item.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes each name through its parser to a number and back to the same name, for both enumerations.
// The numbers are written out, so renumbering a member fails here even if its name still parses.
// The parsers return an optional, empty unless the text is exactly a member's name.
TEST(MapItem, KindNamesMapToTheirValuesExactly) {
  const std::pair<const char*, int> kinds[] = {
      {"BULLET_BOX", 1}, {"COIN", 2},        {"JEWEL", 3},     {"WALK_BALL_A", 4}, {"BOX_LONG", 5},
      {"LAZER_RED", 6},  {"SPIKE_STICK", 7}, {"BOX_SMALL", 8}, {"BARREL_RED", 9},  {"__end", 255}};
  for (const auto& [name, value] : kinds) {
    std::optional<MAP_ITEM> v = ParseMapItem(name);
    ASSERT_TRUE(v) << name;
    EXPECT_EQ(static_cast<int>(*v), value) << name;
    EXPECT_EQ(ToString(*v), name);
  }
  // A value without a name prints as empty text.
  EXPECT_EQ(ToString(static_cast<MAP_ITEM>(0)), "");
}

TEST(MapItem, CategoryNamesMapToTheirValuesExactly) {
  const std::pair<const char*, int> types[] = {{"JEWEL", 1},   {"BATA", 30},   {"COIN", 40},
                                               {"BULLET", 50}, {"BLOCK", 100}, {"__end", 255}};
  for (const auto& [name, value] : types) {
    std::optional<MAP_ITEM_TYPE> v = ParseMapItemType(name);
    ASSERT_TRUE(v) << name;
    EXPECT_EQ(static_cast<int>(*v), value) << name;
    EXPECT_EQ(ToString(*v), name);
  }
}

TEST(MapItem, NamesThatAreNoMemberGiveNothing) {
  // BULLET_BOX is a kind but no category, and "40" is COIN's value, not its name.
  for (const char* name : {"coin", "Coin", "COIN ", " COIN", "", "BULLET_BOX", "BOX", "1", "40"})
    EXPECT_FALSE(ParseMapItemType(name)) << "[" << name << "]";
  // The other way round, BATA and BLOCK are categories only.
  for (const char* name : {"coin", "BATA", "BLOCK", "", "bullet_box", "2", "COIN\n"})
    EXPECT_FALSE(ParseMapItem(name)) << "[" << name << "]";
}

}  // namespace
