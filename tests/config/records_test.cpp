// The record readers: defaults for absent keys, unknown keys ignored, nested records.
#include <gtest/gtest.h>

#include "engine/json/record.h"
#include "src/config/boss_info.h"
#include "src/config/bundle_info.h"
#include "src/config/game_info.h"
#include "src/config/stage_color_info.h"
#include "src/config/stage_msg_info.h"
#include "src/config/user_stat_info.h"
#include "src/config/ver_info.h"

using eng::ReadRecord;

// Reads small JSON texts into the config records and compares fields with literal values, so a
// changed default in a record must be changed here too. ReadRecord starts from text and may give
// no record, which is why its result is asserted before it is dereferenced. FromJson starts from
// parsed JSON and gives the record directly. The tests share no state.
TEST(ConfigRecords, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  auto game = ReadRecord<GameInfo>(R"({"tm_ow_killed": 1.5, "noSuchKey": 7})");
  ASSERT_TRUE(game);
  EXPECT_FLOAT_EQ(game->tm_ow_killed, 1.5f);
  EXPECT_FLOAT_EQ(game->shootPrice, 1.0f);
  EXPECT_FLOAT_EQ(game->ads_inter_p_victory, 0.0f);

  auto boss =
      eng::FromJson<BossInfo>(eng::Json::parse(R"({"hp": 2, "brona": [{}, {"mtype": "ring_a"}]})"));
  EXPECT_FLOAT_EQ(boss.hp, 2.0f);
  EXPECT_FLOAT_EQ(boss.regenPcnt, 0.08f);
  EXPECT_FLOAT_EQ(boss.regenPeriod, 2.0f);
  ASSERT_EQ(boss.brona.size(), 2u);
  // The first element is an empty object, so defaults apply inside array elements too, and the
  // array still counts two.
  EXPECT_EQ(boss.brona[0].mtype, "nondef");
  EXPECT_EQ(boss.brona[1].mtype, "ring_a");
}

TEST(ConfigRecords, EmptyTextGivesNoRecordAndNonObjectIsAnError) {
  EXPECT_FALSE(ReadRecord<VerInfo>(""));
  // Text of nothing but whitespace counts as empty: no record and no error, unlike the cut-off
  // object below, which throws.
  EXPECT_FALSE(ReadRecord<VerInfo>("  \n"));
  EXPECT_THROW(ReadRecord<VerInfo>("[1, 2]"), eng::JsonError);
  EXPECT_THROW(ReadRecord<VerInfo>("{\"msg\": "), eng::JsonError);
}

TEST(ConfigRecords, BundleMapIdsAreSixtyFourBit) {
  auto list = ReadRecord<BundleList>(
      R"({"bundles": [{"desc": "main", "num": 1, "maps": [{"num": 1, "map_id": 101},
         {"num": 2, "map_id": 9000000000}]}, {"maps": []}]})");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->bundles.size(), 2u);
  ASSERT_EQ(list->bundles[0].maps.size(), 2u);
  // 9000000000 is above 4294967295, the largest unsigned 32-bit value, so a narrower field could
  // not hold this id.
  EXPECT_EQ(list->bundles[0].maps[1].map_id, 9000000000LL);
  EXPECT_EQ(list->bundles[0].maps[1].num, 2);
}

TEST(ConfigRecords, LevelHeaderRecords) {
  auto color = eng::FromJson<StageColorInfo>(
      eng::Json::parse(R"({"floor": {"x": 1, "y": 0.5, "z": 0}, "sky": {"z": 1}})"));
  EXPECT_FLOAT_EQ(color.floor.y, 0.5f);
  EXPECT_FLOAT_EQ(color.sky.z, 1.0f);
  // A nested record may be partly given, as sky is with z alone, or absent altogether, as border
  // is here; its fields then keep their defaults.
  EXPECT_FLOAT_EQ(color.border.x, 0.0f);
  auto msg = eng::FromJson<StageMsgInfo>(
      eng::Json::parse(R"({"text": "tap_faster", "distance": 40, "ttl": 2.5})"));
  EXPECT_EQ(msg.text, "tap_faster");
  EXPECT_EQ(msg.distance, 40);
  EXPECT_FLOAT_EQ(msg.ttl, 2.5f);
}

TEST(ConfigRecords, SaveRecordDefaultsForAnOlderFile) {
  auto stat = ReadRecord<UserStatInfo>(R"({"user_id": 12, "ver": 3, "map_result": [{"id": 101}]})");
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->use_sound, 1);
  EXPECT_EQ(stat->use_vibro, 1);
  // An absent list does not have to mean an empty one: this default is five zeros, so code that
  // indexes it finds its slots in an older save.
  EXPECT_EQ(stat->user_maps, std::vector<int32_t>(5, 0));
  ASSERT_EQ(stat->map_result.size(), 1u);
  EXPECT_EQ(stat->map_result[0].id, 101);
  EXPECT_EQ(stat->map_result[0].is_complete, 0);
}
