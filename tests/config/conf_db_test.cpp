// The configuration load and the save record.
#include "src/config/conf_db.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "src/core/g.h"
#include "support/game_state.h"
#include "support/temp_dir.h"

using testsupport::ScopedFolders;

namespace {

// Checks how ConfDB loads the configuration files and the player's save, and how it writes the
// save back. The fixture puts a small, valid set of configuration files into a temporary data
// folder, but no save file. ConfDB keeps what it loads in statics, so these are reset around each
// test. A test adds or spoils files, calls LoadConfigsAndSave, and then looks at the statics, the
// captured log and the folder.
struct ConfDBTest : ::testing::Test {
  ScopedFolders folders;
  eng::log::ScopedCapture log;

  ConfDBTest() {
    // A loaded flag left over from an earlier test would make LoadConfigsAndSave return without
    // reading the files written below.
    testsupport::ResetGameStatics();
    folders.data.Write("item_base.json",
                       R"([{"id": "coin", "prefab": "COIN", "item_type": "COIN", "tkit": "simp"},
                           {"id": "lazer", "prefab": "LAZER_RED", "item_type": "BLOCK", "tkit": "lazer_2p"}])");
    folders.data.Write("ver.json", R"({"config_version": 4, "msg": "hi"})");
    folders.data.Write("locale.json", R"({"hello": {"en": "Hello"}})");
    // shootPrice is left out, so the load test can see its default of 1.
    folders.data.Write("game_props.json", R"({"tm_ow_victory": 2.5, "extra": true})");
    folders.data.Write("zonda_bot.json", R"({"BaseSpeed": 12})");
    // Stage results are made for the first bundle's stages, which is why a fresh record has three
    // of them: 101, 102 and 103.
    folders.data.Write("bundle.json", R"({"bundles": [
        {"maps": [{"num": 1, "map_id": 101}, {"num": 2, "map_id": 102}, {"num": 3, "map_id": 103}]},
        {"maps": [{"num": 1, "map_id": 900}]}]})");
  }
  ~ConfDBTest() override { testsupport::ResetGameStatics(); }
};

}  // namespace

TEST_F(ConfDBTest, LoadsEveryFileOnceAndGivesStagesOfTheFirstBundleResults) {
  folders.data.Write("save_file.json",
                     R"({"ver": 5, "map_result": [{"id": 102, "is_complete": 1}, {"id": 77}]})");
  ConfDB::LoadConfigsAndSave();
  EXPECT_TRUE(ConfDB::isConfigsLoaded);
  EXPECT_EQ(ConfDB::ver.config_version, 4);
  EXPECT_FLOAT_EQ(ConfDB::game.tm_ow_victory, 2.5f);
  EXPECT_FLOAT_EQ(ConfDB::game.shootPrice, 1.0f);
  EXPECT_FLOAT_EQ(ConfDB::bot.BaseSpeed, 12.0f);
  ASSERT_EQ(ConfDB::item.size(), 2u);
  EXPECT_EQ(ConfDB::item.begin()->first, "coin");
  EXPECT_EQ(ConfDB::item.at("lazer").tkit, "lazer_2p");
  ASSERT_EQ(ConfDB::mapBundles.size(), 2u);

  // 102 and the stray 77 stay, 101 and 103 are added; bundle 1's 900 is not.
  std::vector<int64_t> ids;
  for (const auto& r : ConfDB::stat.map_result) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{102, 77, 101, 103}));
  EXPECT_EQ(log->Count("LoadSave> Create MapResult. ID: 101"), 1);
  // Without a number the text matches each creation line: 101 and 103 make two, as 102 came with
  // the save.
  EXPECT_EQ(log->Count("LoadSave> Create MapResult. ID: "), 2);
  EXPECT_EQ(ConfDB::stat.map_result[0].is_complete, 1);
  // Nothing is written by the load.
  EXPECT_EQ(folders.data.Read("save_file.json").find("101"), std::string::npos);

  // A second call reads nothing.
  std::filesystem::remove(folders.data / "ver.json");
  ConfDB::LoadConfigsAndSave();
  EXPECT_EQ(ConfDB::ver.config_version, 4);
  // LoadFile logs this text when a file is missing, so with ver.json removed a second read through
  // it would show up here.
  EXPECT_EQ(log->Count("FileTool.LoadFile> "), 0);
}

TEST_F(ConfDBTest, BadConfigFilesFallBackToThePackageAndTheSaveIsStillRead) {
  folders.data.Write("save_file.json", R"({"run_app": 41, "total_coins": 1234})");
  // The package's numbers differ from the fixture's (9 against 4, 30 against 12), so the values
  // checked below tell which copy was used.
  folders.package.Write("ver.json", R"({"config_version": 9})");
  folders.package.Write("zonda_bot.json", R"({"BaseSpeed": 30})");
  folders.package.Write("bundle.json", R"({"bundles": [{"maps": [{"num": 1, "map_id": 101}]}]})");
  // Three kinds of failure: a field of the wrong type, an array in place of an object, and a file
  // that is not there.
  folders.data.Write("ver.json", R"({"config_version": "nine"})");
  folders.data.Write("zonda_bot.json", "[1]");
  std::filesystem::remove(folders.data / "bundle.json");
  // Bad items are skipped one by one; the good ones stay.
  folders.data.Write("item_base.json", R"([{"id": "coin"}, {"id": 7}, {"id": "coin"},
                                           {"id": "jewel", "prefab": 5}, "text", {"id": "jewel"}])");
  ConfDB::LoadConfigsAndSave();
  EXPECT_TRUE(ConfDB::isConfigsLoaded);
  EXPECT_TRUE(ConfDB::isSaveLoaded);
  EXPECT_EQ(ConfDB::stat.run_app, 41);
  EXPECT_EQ(ConfDB::stat.total_coins, 1234);
  EXPECT_EQ(ConfDB::ver.config_version, 9);
  EXPECT_EQ(ConfDB::bot.BaseSpeed, 30);
  ASSERT_EQ(ConfDB::mapBundles.size(), 1u);
  // Six entries leave two items. The numeric id and the plain string give nothing, and coin and
  // jewel count once each though both are listed twice.
  EXPECT_EQ(ConfDB::item.size(), 2u);
  EXPECT_TRUE(ConfDB::item.Contains("jewel"));
  // One warning per file, even for item_base.json with its several bad entries. Falling back to
  // the package is not an error.
  for (const char* f : {"ver.json", "zonda_bot.json", "bundle.json", "item_base.json"})
    EXPECT_EQ(log->Count(eng::log::Level::Warning, f), 1) << f;
  EXPECT_EQ(log->Count(eng::log::Level::Error, ""), 0);
}

TEST_F(ConfDBTest, SaveFileRoundTripKeepsEveryKeyInOrder) {
  ConfDB::stat.player_name = "";
  // Larger than 32 bits can hold (4294967295), so a narrower type anywhere on the way to the file
  // and back would change it.
  ConfDB::stat.user_id = 9000000000LL;
  // The values go in field order: the first is the stage's id, and the fifth, 40, is read back as
  // max_coin below.
  ConfDB::stat.map_result.push_back({101, 0, 3, 0, 40, 0, 0, 1});
  // Each save raises ver by one, so two saves take a fresh record from 0 to 2.
  ConfDB::SaveStat(false);
  ConfDB::SaveStat(false);
  EXPECT_EQ(ConfDB::stat.ver, 2);

  eng::Json file = eng::Json::parse(folders.data.Read("save_file.json"));
  std::vector<std::string> keys;
  for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
  // Keys come back in file order, so this fixes the layout of the save file as well as its
  // content. A new field has to be added here at its own place.
  EXPECT_EQ(keys, (std::vector<std::string>{"user_id",
                                            "app_version",
                                            "cfg_version",
                                            "use_dao_control",
                                            "use_vibro",
                                            "use_sound",
                                            "player_name",
                                            "ver",
                                            "run_app",
                                            "run_editor",
                                            "time_app",
                                            "time_editor",
                                            "total_distance",
                                            "total_distance_round",
                                            "total_distance_editor",
                                            "total_coins",
                                            "total_jewels",
                                            "total_box",
                                            "tutor_complete",
                                            "map_result",
                                            "user_maps"}));
  EXPECT_EQ(file["player_name"], "");
  EXPECT_EQ(file["user_id"], 9000000000LL);
  EXPECT_EQ(file["map_result"][0].size(), 8u);
  EXPECT_EQ(file["user_maps"], eng::Json::parse("[0,0,0,0,0]"));
  // One member per line.
  EXPECT_NE(folders.data.Read("save_file.json").find("\n  \"ver\": 2,\n"), std::string::npos);

  // Drops the record in memory, so the values checked next can only come from the file.
  ConfDB::Reset();
  ConfDB::LoadConfigsAndSave();
  EXPECT_EQ(ConfDB::stat.user_id, 9000000000LL);
  // 101 comes from the file, and the load adds 102 and 103 from the bundle. Loading leaves ver
  // alone; only saving raises it.
  ASSERT_EQ(ConfDB::stat.map_result.size(), 3u);
  EXPECT_EQ(ConfDB::stat.map_result[0].max_coin, 40);
  EXPECT_EQ(ConfDB::stat.ver, 2);
}

TEST_F(ConfDBTest, BrokenOrMissingSaveIsKeptAsideAndAFreshRecordMade) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
  };
  for (const Case& c :
       {Case{"truncated", R"({"ver": 7, "run_app": 3, "map_res)"}, Case{"not an object", "[1, 2]"},
        Case{"empty", ""}, Case{"missing", nullptr}}) {
    SCOPED_TRACE(c.name);
    // The cases share one folder and one set of statics. Without the reset the next load would be
    // skipped as already done, and without the clear its errors would add to the last case's
    // count.
    testsupport::ResetGameStatics();
    log->Clear();
    std::filesystem::remove(folders.data / "save_file.json.broken");
    if (c.text) folders.data.Write("save_file.json", c.text);
    ConfDB::LoadConfigsAndSave();
    EXPECT_EQ(ConfDB::stat.ver, 0);
    EXPECT_EQ(ConfDB::stat.app_version, GSV::APP_VER);
    EXPECT_EQ(ConfDB::stat.map_result.size(), 3u);
    // A missing save is reported with the same error as an unreadable one.
    EXPECT_EQ(log->Count(eng::log::Level::Error, "LoadSave> save_file.json unreadable"), 1);
    if (c.text) {
      EXPECT_EQ(folders.data.Read("save_file.json.broken"), c.text);
    }
    // The unreadable file is moved, not copied, and the load writes no new one. The "missing"
    // case, which comes last, relies on this to find no file.
    EXPECT_FALSE(folders.data.Exists("save_file.json"));
  }
}

TEST_F(ConfDBTest, SaveWithWrongTypesSaysWhichFieldsAndKeepsTheOriginal) {
  const std::string text =
      R"({"ver": 7, "run_app": 41, "total_coins": "1234", "use_sound": [1], "player_name": 5})";
  folders.data.Write("save_file.json", text);
  ConfDB::LoadConfigsAndSave();
  // Fields are judged one by one: run_app and ver are kept, while total_coins, a string here,
  // falls back to 0.
  EXPECT_EQ(ConfDB::stat.run_app, 41);
  EXPECT_EQ(ConfDB::stat.ver, 7);
  EXPECT_EQ(ConfDB::stat.total_coins, 0);
  // One line names all three bad fields: the total is 1, and so is the count for each key.
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "LoadSave> "), 1);
  for (const char* key : {"total_coins", "use_sound", "player_name"})
    EXPECT_EQ(log->Count(eng::log::Level::Warning, key), 1) << key;
  // The file itself stays until the next write; a copy of it stays for good.
  EXPECT_EQ(folders.data.Read("save_file.json"), text);
  EXPECT_EQ(folders.data.Read("save_file.json.broken"), text);
}

TEST_F(ConfDBTest, RecordWithoutNewerFieldsLoadsWithDefaults) {
  folders.data.Write("save_file.json", R"({"user_id": 0, "ver": 3, "run_app": 4})");
  ConfDB::LoadConfigsAndSave();
  // A field that is absent keeps its default without any error, so saves from before the field
  // existed still load.
  EXPECT_EQ(ConfDB::stat.use_sound, 1);
  EXPECT_EQ(ConfDB::stat.use_vibro, 1);
  EXPECT_EQ(ConfDB::stat.run_app, 4);
  EXPECT_EQ(log->Count(eng::log::Level::Error, ""), 0);
}

TEST_F(ConfDBTest, CountsAtTheTopOfTheirRangeStayThere) {
  // ver starts at the largest 32-bit signed value, and run_editor one below it.
  folders.data.Write("save_file.json", R"({"ver": 2147483647, "run_editor": 2147483646})");
  ConfDB::LoadConfigsAndSave();
  ConfDB::IncEnterEditor();
  // The first call reaches the limit and this one must stay there. A plain increment would
  // overflow, which is undefined for a signed int.
  ConfDB::IncEnterEditor();
  ConfDB::SaveStat(false);
  eng::Json file = eng::Json::parse(folders.data.Read("save_file.json"));
  EXPECT_EQ(file["ver"], 2147483647);
  EXPECT_EQ(file["run_editor"], 2147483647);
  // The plain sum would pass the limit by 93, so the limit itself is returned.
  EXPECT_EQ(UserStatInfo::CountUp(2147483640, 100), 2147483647);
  EXPECT_EQ(UserStatInfo::CountUp(5, 0), 5);
}

TEST_F(ConfDBTest, EmptyBundleListIsAnErrorAfterTheConfigIsMarkedLoaded) {
  // A readable save, so the exception cannot come from that side.
  folders.data.Write("save_file.json", "{}");
  folders.data.Write("bundle.json", R"({"bundles": []})");
  EXPECT_THROW(ConfDB::LoadConfigsAndSave(), std::runtime_error);
  // The flag is already set when the exception leaves, so a caller that catches it cannot take the
  // flag as proof of a complete load.
  EXPECT_TRUE(ConfDB::isConfigsLoaded);
}
