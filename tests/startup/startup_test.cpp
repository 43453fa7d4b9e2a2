// The whole start-up in the loader scene, headless: first runs with and without a server,
// later runs, a second visit of the loader, a broken save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/json/json.h"
#include "engine/platform/folders.h"
#include "engine/platform/http.h"
#include "engine/platform/http/http_system.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/scene_loader.h"
#include "src/scenes/scenes.h"
#include "src/startup/sys_core.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadShipped;

struct StartupTest : EngineTest {
  testsupport::ScopedFolders folders;

  StartupTest() {
    testsupport::ResetGameStatics();
    eng::Folders::SetPackageDir(testsupport::ShippedDir());
    engine().AddSystem<eng::HttpSystem>();
    // The menu that start-up ends in plays its music.
    engine().AddSystem<eng::AudioSystem>();
    RegisterScenes(engine());
  }
  ~StartupTest() override { testsupport::ResetGameStatics(); }

  // One process start: fresh statics, the loader, its frames.
  void Launch() {
    testsupport::ResetGameStatics();
    engine().Boot("a_loader");
    RunStartup();
  }
  // The refresh goes on between frames: frames until its downloads are over (at most 10 s
  // of them), then a few more for the scene change. `onFrame` runs after each.
  void RunStartup(const std::function<void()>& onFrame = nullptr) {
    auto frame = [&] {
      Frames(1);
      if (onFrame) onFrame();
    };
    for (int i = 0; i < 3; ++i) frame();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (eng::http::PendingCount() > 0 && std::chrono::steady_clock::now() < until) frame();
    for (int i = 0; i < 3; ++i) frame();
  }
  eng::Json Save() const { return eng::Json::parse(folders.data.Read("save_file.json")); }
  std::string Active() { return engine().scenes().activeName(); }

  // Serves every shipped file under the version folder, with one changed value to tell the
  // server's copy from the package's.
  void ServeShipped(testsupport::HttpTestServer& server) {
    for (const auto& name : eng::Json::parse(ReadShipped("file_list.json")))
      server.Serve("/550/" + name.get<std::string>(), ReadShipped(name));
    server.Serve("/550/file_list.json", ReadShipped("file_list.json"));
    server.Serve("/550/ver.json", R"({"config_version": 77, "msg": "from the server"})");
  }
};

}  // namespace

TEST_F(EngineTest, SetupFrameRateGlobalAsksForSixtyWithoutVsync) {
  engine().SetTargetFrameRate(30);
  engine().SetVSyncCount(1);
  SysCore::SetupFrameRateGlobal();
  EXPECT_EQ(engine().targetFrameRate(), 60);
  EXPECT_EQ(engine().vSyncCount(), 0);
}

TEST_F(StartupTest, FirstRunWithoutANetworkCopiesThePackage) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  Launch();
  EXPECT_EQ(Active(), "a_start");
  EXPECT_EQ(log->Count("NetCore>Awake> first run> w/o login"), 1);
  EXPECT_EQ(log->Count("NetCore> First run"), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ file_list.json ]. "), 1);
  EXPECT_EQ(log->Count("LoadDLLFiles> start load files to cache"), 1);
  for (const char* f :
       {"file_list.json", "bundle.json", "item_base.json", "locale.json", "101.json"})
    EXPECT_EQ(folders.data.Read(f), ReadShipped(f)) << f;
  eng::Json save = Save();
  EXPECT_EQ(save["run_app"], 1);
  EXPECT_EQ(save["ver"], 2);
  EXPECT_EQ(save["cfg_version"], 0);
  EXPECT_EQ(save["app_version"], 550);
  EXPECT_EQ(save["map_result"][0]["id"], 101);
  EXPECT_TRUE(eng::SettingsStore::Default().HasKey("APP_INSTALLED"));
  EXPECT_FALSE(eng::SettingsStore::Default().HasKey("WAS_LOGINED"));
  EXPECT_TRUE(folders.data.Exists("analytics.log"));
  EXPECT_EQ(ConfDB::item.size(), 9u);
}

TEST_F(StartupTest, FirstRunWithAServerTakesItsFilesAndCopiesNothing) {
  testsupport::HttpTestServer server;
  testsupport::ScopedServerSettings to(&server);
  ServeShipped(server);
  testsupport::ResetGameStatics();
  engine().Boot("a_loader");
  // The splash's bar moves with every file of the refresh.
  auto* core = scene().FindFirst<SysCore>();
  ASSERT_NE(core, nullptr);
  // One step per listed file, counted from the list the server hands out, each in a frame of
  // its own: the frames go on while the files come, and the bar's fill is drawn wider each time.
  const int listed = int(eng::Json::parse(ReadShipped("file_list.json")).size());
  auto* fill = scene().Find("Fill");
  ASSERT_NE(fill, nullptr);
  auto* fillRect = fill->GetComponent<eng::ui::RectTransform>();
  std::vector<int> steps;
  std::vector<int> stepFrames;
  std::vector<float> widths;
  int frame = 0;
  auto bar = core->onProgress;
  core->onProgress = [&](int done, int total) {
    steps.push_back(done);
    stepFrames.push_back(frame);
    EXPECT_EQ(total, listed);
    bar(done, total);
    widths.push_back(fillRect->anchorMax.x);
  };
  RunStartup([&] { ++frame; });
  std::vector<int> expected(listed + 1);
  for (int i = 0; i <= listed; ++i) expected[i] = i;
  EXPECT_EQ(steps, expected);
  for (size_t i = 1; i < stepFrames.size(); ++i) {
    EXPECT_GT(stepFrames[i], stepFrames[i - 1]) << "file " << i;
    EXPECT_GE(widths[i], widths[i - 1]) << "file " << i;
  }
  ASSERT_FALSE(widths.empty());
  EXPECT_FLOAT_EQ(widths.back(), 1.0f);
  EXPECT_EQ(Active(), "a_start");
  EXPECT_EQ(log->Count("NetCore> First run"), 1);
  EXPECT_EQ(log->Count("LoadDLLFiles>"), 0);
  EXPECT_EQ(log->Count(eng::log::Level::Error, ""), 0);
  EXPECT_EQ(ConfDB::ver.config_version, 77);
  EXPECT_EQ(ConfDB::ver.msg, "from the server");
  // Stored as indented JSON, not the received bytes.
  EXPECT_EQ(folders.data.Read("bundle.json"), eng::Json::parse(ReadShipped("bundle.json")).dump(3));
  EXPECT_EQ(Save()["ver"], 2);
  EXPECT_EQ(Save()["run_app"], 1);
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(StartupTest, LaterRunsCountOneRunAndWriteOnce) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  Launch();
  log->Clear();
  Launch();
  EXPECT_EQ(Active(), "a_start");
  EXPECT_EQ(log->Count("NetCore> First run"), 0);
  EXPECT_EQ(log->Count("NetCore>Awake> first run> w/o login"), 1);
  EXPECT_EQ(Save()["run_app"], 2);
  EXPECT_EQ(Save()["ver"], 3);
}

TEST_F(StartupTest, ReturningToTheLoaderDoesNotRunStartUpAgain) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  Launch();
  SceneLoader::Intro();
  Frames(5);
  EXPECT_EQ(Active(), "a_loader");
  EXPECT_EQ(Save()["run_app"], 1);
  EXPECT_EQ(log->Count("NetCore> Start server data sync..."), 1);
}

TEST_F(StartupTest, BrokenSaveAfterTheFirstRunStartsAFreshRecord) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  Launch();
  folders.data.Write("save_file.json", "{\"run_app\": 4, \"ver\"");
  Launch();
  EXPECT_EQ(Active(), "a_start");
  EXPECT_EQ(folders.data.Read("save_file.json.broken"), "{\"run_app\": 4, \"ver\"");
  EXPECT_EQ(Save()["run_app"], 1);
  EXPECT_EQ(Save()["ver"], 1);
}

TEST_F(StartupTest, SignedInBeforeTriesTheAccountFirst) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  eng::SettingsStore::Default().SetInt("WAS_LOGINED", 1);
  Launch();
  EXPECT_EQ(log->Count("NetCore>Awake> first run> try login"), 1);
  EXPECT_EQ(Active(), "a_start");
}

// A player with progress meets a damaged file, in the data folder or as the server hands it
// out: start-up still reaches the menu, the save keeps everything and counts one more run,
// and exactly one line tells what happened to the file.
namespace {

enum class Damage { Truncated, NotAnObject, WrongTypes, Missing, NestedDeep };
enum class Where { DataFolder, Server };

struct DamageCase {
  std::string file;
  Damage damage;
  Where where;
};

std::string DamageName(Damage d) {
  switch (d) {
    case Damage::Truncated:
      return "Truncated";
    case Damage::NotAnObject:
      return "NotAnObject";
    case Damage::WrongTypes:
      return "WrongTypes";
    case Damage::Missing:
      return "Missing";
    case Damage::NestedDeep:
      return "NestedDeep";
  }
  return "?";
}

// The shipped file (or, for the settings, what the first run stored) with a value of the
// wrong kind where the game reads it.
std::string WithWrongTypes(const std::string& file, eng::Json j) {
  if (file == "game_props.json") j["tm_ow_victory"] = "later";
  if (file == "zonda_bot.json") j["BaseSpeed"] = "fast";
  if (file == "item_base.json") j[0]["prefab"] = 5;
  if (file == "ver.json") j["config_version"] = "seven";
  if (file == "bundle.json") j["bundles"][0]["maps"][0]["map_id"] = "101";
  if (file == "locale.json") j[j.begin().key()] = 5;
  if (file == "settings.json") j["APP_INSTALLED"] = "yes";
  return j.dump(2);
}

// nullopt: the file is gone (or never served).
std::optional<std::string> Damaged(const std::string& file, const std::string& good, Damage d) {
  switch (d) {
    case Damage::Truncated:
      return good.substr(0, good.size() / 2);
    case Damage::NotAnObject:
      // An array is what the catalogue may be, so it gets a plain number instead.
      return file == "item_base.json" ? "42" : "[1, 2, 3]";
    case Damage::WrongTypes:
      return WithWrongTypes(file, eng::Json::parse(good));
    case Damage::Missing:
      return std::nullopt;
    case Damage::NestedDeep:
      return std::string(200000, '[') + std::string(200000, ']');
  }
  return std::nullopt;
}

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.file << " " << DamageName(c.damage)
      << (c.where == Where::Server ? " from the server" : " in the data folder");
}

struct DamagedFileStartup : StartupTest, ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(DamagedFileStartup, ReachesTheMenuKeepsTheSaveAndSaysSoOnce) {
  const DamageCase& c = GetParam();
  testsupport::HttpTestServer server;
  {
    testsupport::ScopedServerSettings nowhere(nullptr);
    Launch();
  }
  // A player with some progress.
  eng::Json save = Save();
  save["run_app"] = 41;
  save["total_coins"] = 1234;
  save["map_result"][0]["is_complete"] = 3;
  save["map_result"][0]["max_coin"] = 50;
  folders.data.Write("save_file.json", save.dump(2));

  std::string good = c.file == "settings.json" ? folders.data.Read(c.file) : ReadShipped(c.file);
  std::optional<std::string> bad = Damaged(c.file, good, c.damage);
  testsupport::ScopedServerSettings to(c.where == Where::Server ? &server : nullptr);
  if (c.where == Where::Server) {
    ServeShipped(server);
    if (bad)
      server.Serve("/550/" + c.file, *bad);
    else
      server.Serve("/550/" + c.file, "not found", 404);
  } else if (bad) {
    folders.data.Write(c.file, *bad);
  } else {
    std::filesystem::remove(folders.data / c.file);
  }

  log->Clear();
  Launch();
  EXPECT_EQ(Active(), "a_start");
  eng::Json expected = save;
  expected["run_app"] = 42;
  expected["ver"] = save["ver"].get<int>() + 1;
  expected["cfg_version"] = 0;
  EXPECT_EQ(Save(), expected);
  int said = 0;
  for (const auto& line : log->Lines())
    // Without a server its absence is reported as well (the first line of every such start).
    if (line.level != eng::log::Level::Info &&
        line.text.rfind("XNetClient.GET_FILE [ file_list.json ]", 0) != 0) {
      EXPECT_NE(line.text.find(c.file), std::string::npos) << line.text;
      ++said;
    }
  EXPECT_EQ(said, 1);
  // The configuration the round will read is a whole one.
  EXPECT_EQ(ConfDB::bot.BaseSpeed, eng::Json::parse(ReadShipped("zonda_bot.json"))["BaseSpeed"]);
  EXPECT_EQ(ConfDB::game.tm_ow_victory,
            eng::Json::parse(ReadShipped("game_props.json"))["tm_ow_victory"]);
  ASSERT_FALSE(ConfDB::mapBundles.empty());
  EXPECT_EQ(ConfDB::mapBundles[0].maps.size(), save["map_result"].size());
  EXPECT_GE(ConfDB::item.size(), 8u);
  EXPECT_TRUE(Locale::data && !Locale::data->empty());
  EXPECT_EQ(eng::SettingsStore::Default().GetInt("APP_INSTALLED"), 1);
}

namespace {

std::vector<DamageCase> DamageCases() {
  std::vector<DamageCase> cases;
  for (const char* file : {"game_props.json", "zonda_bot.json", "item_base.json", "ver.json",
                           "bundle.json", "locale.json"})
    for (Damage d : {Damage::Truncated, Damage::NotAnObject, Damage::WrongTypes, Damage::Missing})
      for (Where w : {Where::DataFolder, Where::Server}) cases.push_back({file, d, w});
  for (Damage d : {Damage::Truncated, Damage::NotAnObject, Damage::WrongTypes, Damage::Missing,
                   Damage::NestedDeep})
    cases.push_back({"settings.json", d, Where::DataFolder});
  return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFileStartup, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& testCase) {
                           std::string name =
                               testCase.param.file.substr(0, testCase.param.file.find('.'));
                           std::erase(name, '_');
                           return name + DamageName(testCase.param.damage) +
                                  (testCase.param.where == Where::Server ? "FromServer" : "");
                         });
