// The whole start-up in the loader scene, headless: first runs with and without a server,
// later runs, a second visit of the loader, a broken save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/json.h"
#include "engine/platform/folders.h"
#include "engine/platform/http_system.h"
#include "engine/platform/settings_store.h"
#include "src/config/conf_db.h"
#include "src/core/scene_loader.h"
#include "src/core/sys_core.h"
#include "src/scenes/scenes.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace {

// The package folder the build lays out beside the program: the shipped files plus what the
// build generates (sprite atlas, sounds, font), as a player's copy has them.
const std::string ShippedDir = std::string(MONOWHEEL_BUILD_DIR) + "/bin/package/";

std::string ReadShipped(const std::string& name) {
  std::ifstream in(ShippedDir + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct StartupTest : EngineTest {
  testsupport::ScopedFolders folders;

  StartupTest() {
    testsupport::ResetGameStatics();
    eng::Folders::SetPackageDir(ShippedDir);
    engine().AddSystem<eng::HttpSystem>();
    RegisterScenes(engine());
  }
  ~StartupTest() override { testsupport::ResetGameStatics(); }

  // One process start: fresh statics, the loader, a few frames.
  void Launch() {
    testsupport::ResetGameStatics();
    engine().Boot("a_loader");
    Frames(3);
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
  // One step per listed file, counted from the list the server hands out.
  const int listed = int(eng::Json::parse(ReadShipped("file_list.json")).size());
  std::vector<int> steps;
  auto bar = core->onProgress;
  core->onProgress = [&](int done, int total) {
    steps.push_back(done);
    EXPECT_EQ(total, listed);
    bar(done, total);
  };
  Frames(3);
  std::vector<int> expected(listed + 1);
  for (int i = 0; i <= listed; ++i) expected[i] = i;
  EXPECT_EQ(steps, expected);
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
