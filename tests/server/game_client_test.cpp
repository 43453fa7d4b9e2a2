// The game's own client (NetCmd, XNetClient, FilesTool) against the real server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/platform/http.h"
#include "engine/platform/settings_store.h"
#include "server_harness.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/core/g.h"
#include "src/online/net_cmd.h"
#include "src/online/server_settings.h"
#include "src/online/xnet_client.h"
#include "support/game_state.h"
#include "support/temp_dir.h"

namespace {

using eng::Json;
namespace fs = std::filesystem;

class GameClientTest : public ::testing::Test {
protected:
  srvtest::TempDir dir;
  srvtest::ServerProcess server{dir.path()};
  testsupport::ScopedFolders folders;
  eng::log::ScopedCapture log;
  std::string oldHost = ServerSettings::host;
  int oldCommandPort = ServerSettings::commandPort;
  int oldFilePort = ServerSettings::filePort;

  void SetUp() override {
    testsupport::ResetGameStatics();
    NetCmd::Install();
    ServerSettings::host = "127.0.0.1";
    ServerSettings::commandPort = server.commandPort();
    ServerSettings::filePort = server.filePort();
    GSV::GOOGLE_ID = "g-tester";
    GSV::GOOGLE_DISPLAY_NAME = "Tester";
  }
  void TearDown() override {
    ServerSettings::host = oldHost;
    ServerSettings::commandPort = oldCommandPort;
    ServerSettings::filePort = oldFilePort;
    testsupport::ResetGameStatics();
  }

  // Drives the asynchronous commands (and those their answers start) to their end.
  static void Settle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (eng::http::PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      eng::http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(eng::http::PendingCount(), 0u);
  }
  std::string Token() { return eng::SettingsStore::Default().GetString(ServerSettings::TokenKey); }
  std::string StoredSaveVer() {
    auto rows = srvtest::Query(server.db(), "SELECT save_ver FROM saves");
    return rows.empty() ? "none" : rows[0][0];
  }
};

TEST_F(GameClientTest, RegisterLookUpAndSyncTheSaveWithTheToken) {
  NetCmd::RegistrationCheck();  // unknown player: GET_USER answers 0, so REGISTER follows
  Settle();
  ASSERT_GT(GSV::USER_ID, 0);
  EXPECT_EQ(ConfDB::stat.user_id, GSV::USER_ID);
  EXPECT_TRUE(log->Contains("Registration success. UID: " + std::to_string(GSV::USER_ID)));
  EXPECT_EQ(Token().size(), 64u);
  EXPECT_FALSE(log->Contains(Token()));
  auto players = srvtest::Query(server.db(), "SELECT id, name, google_id FROM players");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0],
            (std::vector<std::string>{std::to_string(GSV::USER_ID), "Tester", "g-tester"}));

  // A save write of a registered player uploads it, with the token.
  ConfDB::stat.total_coins = 77;
  ConfDB::SaveStat(true);
  Settle();
  EXPECT_EQ(StoredSaveVer(), std::to_string(ConfDB::stat.ver));

  // The next start: the look-up finds the same player and registers nobody new.
  int64_t id = GSV::USER_ID;
  GSV::USER_ID = 0;
  NetCmd::RegistrationCheck();
  Settle();
  EXPECT_EQ(GSV::USER_ID, id);
  EXPECT_EQ(srvtest::CountRows(server.db(), "players"), 1);

  // A record of another id asks for the save whatever its version, and gets the upload.
  ConfDB::stat.user_id = 0;
  NetCmd::DownloadSave();
  Settle();
  EXPECT_TRUE(log->Contains("++++++ UPDATE SAVE"));
  Json downloaded = FilesTool::LoadJson("save_file.json");
  EXPECT_EQ(downloaded["total_coins"], 77);
  EXPECT_EQ(downloaded["user_id"], id);

  // With a wrong token the server refuses: the upload is not stored, the client logs it.
  int32_t storedVer = ConfDB::stat.ver;
  eng::SettingsStore::Default().SetString(ServerSettings::TokenKey, std::string(64, '0'));
  ConfDB::stat.user_id = id;
  ConfDB::SaveStat(true);
  Settle();
  EXPECT_TRUE(log->Contains("NET.POST [ UPLOAD_USER_STAT ]."));
  EXPECT_EQ(StoredSaveVer(), std::to_string(storedVer));
}

TEST_F(GameClientTest, TheBiggestLevelTheEditorCanMakeUploadsWhole) {
  // Every cell of the 1-unit grid across the road (x -3..3) and along all 1024 sections,
  // each with the longest item data there is (a walking ball's five numbers).
  Json level = eng::ParseJson(R"({"ver":3,"sid":42,"coinPreReward":0,"bulletPreReward":0,
      "bossInfo":{"hp":1,"regenPeriod":2,"regenPcnt":0.08,"regenAddon":0,"brona":[]},
      "msgList":[],"stageFileName":"ustage_0.json","cursorPos":{"x":0,"y":0,"z":0},"objects":{}})");
  Json items = Json::array();
  for (int z = 0; z < 1024 * 20; ++z)
    for (int x = -3; x <= 3; ++x) items.push_back(Json::array({x, z, -x, 6, 3}));
  level["objects"]["ball_a"] = std::move(items);

  NetCmd::UploadUserMap(42, 3, level);
  Settle();
  EXPECT_FALSE(log->Contains("NET.POST")) << "the upload failed";
  auto rows = srvtest::Query(server.db(), "SELECT map_id, ver, data FROM maps");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "42");
  EXPECT_EQ(rows[0][1], "3");
  EXPECT_EQ(eng::ParseJson(rows[0][2]), level);
}

TEST_F(GameClientTest, StartUpRefreshFetchesThePublishedVersion) {
  srvtest::TempDir pkg;
  srvtest::WriteFile(pkg.path() / "file_list.json", R"(["game_props.json","levels/101.json"])");
  srvtest::WriteFile(pkg.path() / "game_props.json", R"({"speed":4.5,"name":"Über"})");
  srvtest::WriteFile(pkg.path() / "levels/101.json", R"({"sid":101,"objects":{}})");
  ASSERT_EQ(srvtest::RunServerCommand({"publish", "--content", server.content().string(),
                                       "--version", "550", "--from", pkg.path().string()}),
            0);
  // An older local copy is replaced.
  folders.data.Write("game_props.json", R"({"speed":1})");

  FilesTool::DownloadNewCache(std::to_string(GSV::APP_VER), XNetClient::FetchFile);
  EXPECT_EQ(FilesTool::LoadJson("file_list.json"),
            Json::array({"game_props.json", "levels/101.json"}));
  EXPECT_EQ(FilesTool::LoadJson("game_props.json"),
            eng::ParseJson(R"({"speed":4.5,"name":"Über"})"));
  EXPECT_EQ(FilesTool::LoadJson("levels/101.json")["sid"], 101);
  // Stored as the game stores server files: indented by three spaces.
  EXPECT_NE(folders.data.Read("levels/101.json").find("\n   \"sid\""), std::string::npos);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "GET_FILE"), 0);

  // A start with nothing new: the list and both files are confirmed by their tags (304s),
  // none is sent again, and the copies stay.
  std::string stored = folders.data.Read("levels/101.json");
  int confirmed = 0;
  FilesTool::DownloadNewCache(
      std::to_string(GSV::APP_VER),
      [&](const std::string& p, const std::string& n, const std::string& t) {
        auto r = XNetClient::FetchFile(p, n, t);
        EXPECT_TRUE(r && r->notModified && r->body.empty()) << n;
        confirmed += r && r->notModified;
        return r;
      });
  EXPECT_EQ(confirmed, 3);
  EXPECT_EQ(folders.data.Read("levels/101.json"), stored);

  // A version the server does not have leaves the cache as it is.
  FilesTool::DownloadNewCache("551", XNetClient::FetchFile);
  EXPECT_EQ(FilesTool::LoadJson("game_props.json")["speed"], 4.5);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ file_list.json ]."), 1);
}

}  // namespace
