// The data folder: reads and writes, the first-run copy from the package folder and the
// refresh from the server.
#include "src/config/files_tool.h"

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "src/online/xnet_client.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

using testsupport::HttpTestServer;
using testsupport::ScopedFolders;
using testsupport::ScopedServerSettings;

namespace {

struct FilesToolTest : ::testing::Test {
  ScopedFolders folders;
  eng::log::ScopedCapture log;

  void ShipPackage() {
    folders.package.Write("file_list.json", R"(["top.json", "levels/deep/1.json"])");
    folders.package.Write("top.json", R"({"a": 1})");
    folders.package.Write("levels/deep/1.json", R"({"b": 2})");
  }
};

}  // namespace

TEST_F(FilesToolTest, FirstRunCopiesTheListAndItsFilesIntoSubFolders) {
  ShipPackage();
  FilesTool::LoadFiles2Cache();
  EXPECT_EQ(log->Count("LoadDLLFiles> start load files to cache"), 1);
  EXPECT_EQ(folders.data.Read("file_list.json"), folders.package.Read("file_list.json"));
  EXPECT_EQ(folders.data.Read("top.json"), R"({"a": 1})");
  EXPECT_EQ(folders.data.Read("levels/deep/1.json"), R"({"b": 2})");
}

TEST_F(FilesToolTest, LaterRunRestoresOnlyWhatIsMissing) {
  ShipPackage();
  // A first run killed after the list: one file copied, one lost; the server's list also
  // names a file the package lacks.
  folders.data.Write("file_list.json", R"(["top.json", "server_only.json"])");
  folders.data.Write("top.json", R"({"a": "changed"})");
  FilesTool::LoadFiles2Cache();
  EXPECT_EQ(folders.data.Read("top.json"), R"({"a": "changed"})");
  EXPECT_EQ(folders.data.Read("levels/deep/1.json"), R"({"b": 2})");
  EXPECT_FALSE(folders.data.Exists("server_only.json"));
  EXPECT_EQ(folders.data.Read("file_list.json"), R"(["top.json", "server_only.json"])");
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "LoadDLLFiles> levels/deep/1.json was missing"),
            1);
  // Nothing missing: nothing said.
  log->Clear();
  FilesTool::LoadFiles2Cache();
  EXPECT_EQ(log->Count("LoadDLLFiles>"), 0);
}

TEST_F(FilesToolTest, ABrokenListIsTakenFromThePackage) {
  ShipPackage();
  folders.data.Write("file_list.json", R"(["top.json", )");
  FilesTool::LoadFiles2Cache();
  EXPECT_EQ(folders.data.Read("file_list.json"), folders.package.Read("file_list.json"));
  EXPECT_TRUE(folders.data.Exists("top.json"));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "file_list.json"), 1);
}

TEST_F(FilesToolTest, StaleTemporaryFilesOfKilledWritesAreRemoved) {
  folders.data.Write("save_file.json", "{}");
  folders.data.Write("save_file.json.tmp.a1B2c3", "{\"half");
  folders.data.Write("levels/1.json.tmp.XyZ789", "");
  // Not ours: other names stay.
  folders.data.Write("notes.tmp.txt", "x");
  folders.data.Write("a.json.tmp.ab", "x");
  FilesTool::PrepareDataFolder();
  EXPECT_FALSE(folders.data.Exists("save_file.json.tmp.a1B2c3"));
  EXPECT_FALSE(folders.data.Exists("levels/1.json.tmp.XyZ789"));
  EXPECT_TRUE(folders.data.Exists("save_file.json"));
  EXPECT_TRUE(folders.data.Exists("notes.tmp.txt"));
  EXPECT_TRUE(folders.data.Exists("a.json.tmp.ab"));
}

TEST_F(FilesToolTest, LoadConfigFallsBackToThePackageOnce) {
  auto check = [](const std::string& t) {
    return t.find("good") != std::string::npos ? std::vector<std::string>{}
                                               : std::vector<std::string>{"not good"};
  };
  folders.package.Write("c.json", "good package");
  folders.data.Write("c.json", "good data");
  EXPECT_EQ(FilesTool::LoadConfig("c.json", check), "good data");
  EXPECT_EQ(log->Lines().size(), 0u);
  folders.data.Write("c.json", "bad data");
  EXPECT_EQ(FilesTool::LoadConfig("c.json", check), "good package");
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "c.json: not good; the package's copy is used"),
            1);
  folders.package.Write("c.json", "bad package");
  EXPECT_EQ(FilesTool::LoadConfig("c.json", check), "");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "c.json"), 1);
}

TEST_F(FilesToolTest, ReadsOfMissingOrBrokenFiles) {
  EXPECT_EQ(FilesTool::LoadJson("none.json"), eng::Json::object());
  EXPECT_EQ(log->Lines().size(), 0u);
  EXPECT_EQ(FilesTool::LoadFile("none.json"), "");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "FileTool.LoadFile> "), 1);
  folders.data.Write("bad.json", "{\"a\": [1, ");
  EXPECT_EQ(FilesTool::LoadJson("bad.json"), eng::Json::object());
  // The general reader takes bare keys and strings.
  folders.data.Write("bare.json", "{cmd:none, uid:3}");
  EXPECT_EQ(FilesTool::LoadJson("bare.json")["cmd"], "none");
}

TEST_F(FilesToolTest, SaveFileReplacesAndReportsFailures) {
  EXPECT_TRUE(FilesTool::SaveFile("sub/x.json", "one"));
  EXPECT_TRUE(FilesTool::SaveFile("sub/x.json", "two"));
  EXPECT_EQ(folders.data.Read("sub/x.json"), "two");
  folders.data.Write("dir/inner", "");
  EXPECT_FALSE(FilesTool::SaveFile("dir", "text"));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "FileTool.SaveFile> "), 1);
}

TEST_F(FilesToolTest, UnsafeNames) {
  for (const char* bad : {"", "/etc/passwd", "../x.json", "a/../../x.json", "a/.."})
    EXPECT_FALSE(FilesTool::IsSafeName(bad)) << bad;
  for (const char* good : {"x.json", "a/b/c.json", "a..b.json", "./x.json"})
    EXPECT_TRUE(FilesTool::IsSafeName(good)) << good;
}

TEST_F(FilesToolTest, RefreshStoresEveryAnswerIndentedAndSkipsUnsafeNames) {
  HttpTestServer server;
  ScopedServerSettings to(&server);
  server.Serve("/550/file_list.json",
               R"(["a.json", "maps/new/2.json", "../evil.json", "/abs.json", "gone.json"])");
  server.Serve("/550/a.json", R"({"k":[1,2]})");
  server.Serve("/550/maps/new/2.json", R"({"sid":2})");
  server.Serve("/550/evil.json", R"({"evil":1})");
  folders.data.Write("gone.json", "local copy");

  std::vector<std::pair<int, int>> progress;
  FilesTool::DownloadNewCache("550", XNetClient::FetchFile,
                              [&](int done, int total) { progress.emplace_back(done, total); });

  EXPECT_EQ(folders.data.Read("a.json"), eng::Json::parse(R"({"k":[1,2]})").dump(3));
  EXPECT_EQ(folders.data.Read("maps/new/2.json"), "{\n   \"sid\": 2\n}");
  EXPECT_EQ(eng::Json::parse(folders.data.Read("file_list.json")).size(), 5u);
  // A failed file keeps its local copy; unsafe names never reach the server or the disk.
  EXPECT_EQ(folders.data.Read("gone.json"), "local copy");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ gone.json ]. "), 1);
  EXPECT_EQ(log->Count("skipped unsafe name"), 2);
  for (const auto& r : server.Received()) EXPECT_EQ(r.path.find("evil"), std::string::npos);
  // One request for the list and one per safe name, all over one connection.
  EXPECT_EQ(server.requests(), 4);
  EXPECT_EQ(server.connections(), 1);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), std::make_pair(0, 5));
  EXPECT_EQ(progress.back(), std::make_pair(5, 5));
}

TEST_F(FilesToolTest, RefreshWithoutAnAnswerOrWithABadListChangesNothing) {
  folders.data.Write("file_list.json", R"(["a.json"])");
  {
    ScopedServerSettings nowhere(nullptr);
    FilesTool::DownloadNewCache("550", XNetClient::FetchFile);
    EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ file_list.json ]. "), 1);
  }
  HttpTestServer server;
  ScopedServerSettings to(&server);
  server.Serve("/550/file_list.json", R"({"not": "a list"})");
  FilesTool::DownloadNewCache("550", XNetClient::FetchFile);
  EXPECT_EQ(folders.data.Read("file_list.json"), R"(["a.json"])");
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(FilesToolTest, RefreshFillsAFileItCouldNotFetchFromThePackage) {
  ShipPackage();
  HttpTestServer server;
  ScopedServerSettings to(&server);
  server.Serve("/550/file_list.json", R"(["top.json"])");
  FilesTool::DownloadNewCache("550", XNetClient::FetchFile);
  EXPECT_EQ(folders.data.Read("top.json"), R"({"a": 1})");
}
