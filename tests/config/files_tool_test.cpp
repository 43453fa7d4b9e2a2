// The data folder: reads and writes, the first-run copy from the package folder and the
// refresh from the server.
#include "src/config/files_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "src/config/file_tags.h"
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

  // One of the files lies two folders down, so copying it has to create the folders on the way.
  // The data folder is not touched here.
  void ShipPackage() {
    folders.package.Write("file_list.json", R"(["top.json", "levels/deep/1.json"])");
    folders.package.Write("top.json", R"({"a": 1})");
    folders.package.Write("levels/deep/1.json", R"({"b": 2})");
  }
};

// A version folder as the file port serves it: every file with an ETag, and a request that
// names the current one answered "not modified". It keeps the tag each file was last asked
// with and counts the bodies it sent.
struct TaggedFiles {
  std::map<std::string, std::pair<std::string, std::string>> files;  // body, tag
  std::map<std::string, std::string> asked;
  int bodies = 0;
  // One counter serves all files, so no two Puts ever share a tag.
  int version = 0;
  // When false, Put stores an empty tag, like a server that sends no ETag. Set it before calling
  // Put, which reads it.
  bool tags = true;

  void Put(const std::string& name, const std::string& body) {
    // The double quotes belong to the ETag itself, so the first tag is "v1" with its quotes.
    // Putting a name again changes its tag even if the body is the same.
    files[name] = {body, tags ? "\"v" + std::to_string(++version) + "\"" : ""};
  }
  FilesTool::Fetch Fetch() {
    // The function refers to this object, which must therefore outlive it.
    return [this](const std::string& prefix, const std::string& name,
                  const std::string& tag) -> std::optional<FilesTool::Received> {
      EXPECT_EQ(prefix, "550");
      asked[name] = tag;
      auto it = files.find(name);
      // An unknown name gets no answer at all, which the refresh treats as a failed fetch.
      if (it == files.end()) return std::nullopt;
      const auto& [body, etag] = it->second;
      // The test for an empty tag matters when tags are off: both sides are then empty, and
      // comparing them alone would answer "not modified" to a first request.
      if (!tag.empty() && tag == etag) return FilesTool::Received{true, "", etag};
      ++bodies;
      return FilesTool::Received{false, body, etag};
    };
  }
  void Refresh() {
    // Cleared first, so the tags and the body count describe this one refresh.
    asked.clear();
    bodies = 0;
    FilesTool::DownloadNewCache("550", Fetch());
  }
};

// Which file a data folder name is now: a write replaces it with a new one.
ino_t Inode(const testsupport::TempDir& dir, const std::string& name) {
  struct stat st {};
  // Gives 0 when the file cannot be found, so equal numbers mean "not rewritten" only for a file
  // known to exist.
  return ::stat((dir / name).c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST_F(FilesToolTest, AStartWithNothingNewAsksWithTagsAndWritesNothing) {
  TaggedFiles server;
  server.Put("file_list.json", R"(["a.json","sub/b.json"])");
  server.Put("a.json", R"({"a":1})");
  server.Put("sub/b.json", R"({"b":[1,2]})");
  server.Refresh();
  // The list counts as well: one body for it and one for each of its two files.
  EXPECT_EQ(server.bodies, 3);
  for (const auto& [name, tag] : server.asked) EXPECT_EQ(tag, "") << name;
  // The body is not stored as it was sent but parsed and written again with an indent of three.
  EXPECT_EQ(folders.data.Read("sub/b.json"), eng::Json::parse(R"({"b":[1,2]})").dump(3));
  std::map<std::string, ino_t> written;
  for (const auto& [name, file] : server.files) written[name] = Inode(folders.data, name);
  // The record of tags is watched too: a refresh that brings nothing new must not rewrite it
  // either.
  written[FileTags::FileName] = Inode(folders.data, FileTags::FileName);

  server.Refresh();
  EXPECT_EQ(server.bodies, 0);
  // Each file, the list included, is asked for with exactly the tag its last answer carried.
  for (const auto& [name, file] : server.files) EXPECT_EQ(server.asked[name], file.second) << name;
  for (const auto& [name, inode] : written) EXPECT_EQ(Inode(folders.data, name), inode) << name;
  EXPECT_EQ(folders.data.Read("a.json"), "{\n   \"a\": 1\n}");

  // One file changed on the server: only it moves and is written.
  server.Put("sub/b.json", R"({"b":[3]})");
  server.Refresh();
  EXPECT_EQ(server.bodies, 1);
  EXPECT_EQ(folders.data.Read("sub/b.json"), eng::Json::parse(R"({"b":[3]})").dump(3));
  EXPECT_EQ(Inode(folders.data, "a.json"), written["a.json"]);
  // The refresh before stored the new tag of sub/b.json, so now it too is answered without a body.
  server.Refresh();
  EXPECT_EQ(server.bodies, 0);
  EXPECT_EQ(log->Lines().size(), 0u);
}

TEST_F(FilesToolTest, ACopyLostOrChangedSinceItWasStoredIsFetchedWhole) {
  // The first four damage the stored copy of a.json, the last two the record of tags.
  enum class Harm { Removed, Truncated, EditedSameSize, OtherJson, RecordRemoved, RecordBroken };
  for (Harm harm : {Harm::Removed, Harm::Truncated, Harm::EditedSameSize, Harm::OtherJson,
                    Harm::RecordRemoved, Harm::RecordBroken}) {
    SCOPED_TRACE(static_cast<int>(harm));
    testsupport::TempDir data;
    // Each case works in a folder of its own, so the damage of one does not reach the next.
    eng::Folders::SetDataDir(data.path());
    TaggedFiles server;
    server.Put("file_list.json", R"(["a.json","b.json"])");
    server.Put("a.json", R"({"a":1})");
    server.Put("b.json", R"({"b":2})");
    server.Refresh();
    const std::string stored = data.Read("a.json");
    switch (harm) {
      case Harm::Removed:
        std::filesystem::remove(data / "a.json");
        break;
      case Harm::Truncated:
        // Four characters hold only the opening brace, the line break and part of the indent,
        // which is no valid JSON.
        data.Write("a.json", stored.substr(0, 4));
        break;
      case Harm::EditedSameSize:
        // The 1 becomes a 7: the length stays the same and the text is still valid JSON, so
        // neither gives the change away. Only the content does.
        data.Write("a.json", std::string(stored).replace(stored.find('1'), 1, "7"));
        break;
      case Harm::OtherJson:
        data.Write("a.json", R"({"a": "mine"})");
        break;
      case Harm::RecordRemoved:
        std::filesystem::remove(data / FileTags::FileName);
        break;
      case Harm::RecordBroken:
        data.Write(FileTags::FileName, R"({"prefix": "550", "files": {"a.json": [)");
        break;
    }
    server.Refresh();
    bool recordLost = harm == Harm::RecordRemoved || harm == Harm::RecordBroken;
    // Sent with its tag, the request would be answered "not modified" and the damaged copy would
    // stay. Leaving the tag out is what brings the whole body.
    EXPECT_EQ(server.asked["a.json"], "");
    // b.json was not harmed and keeps its tag, unless the record that holds the tags of all files
    // was lost.
    EXPECT_EQ(server.asked["b.json"], recordLost ? "" : server.files["b.json"].second);
    EXPECT_EQ(data.Read("a.json"), stored);
    // Asked with its tag again next time: the record is whole once more.
    server.Refresh();
    EXPECT_EQ(server.bodies, 0);
  }
}

TEST_F(FilesToolTest, WithoutTagsUnchangedFilesMoveButAreNotWritten) {
  TaggedFiles server;
  server.tags = false;
  server.Put("file_list.json", R"(["a.json"])");
  server.Put("a.json", R"({"a":1})");
  server.Refresh();
  ino_t a = Inode(folders.data, "a.json");
  server.Refresh();
  // The list and a.json both arrive a second time, yet the file keeps its inode: text equal to the
  // stored copy is not written again.
  EXPECT_EQ(server.bodies, 2);
  EXPECT_EQ(server.asked["a.json"], "");
  EXPECT_EQ(Inode(folders.data, "a.json"), a);
  // There was no tag to remember, so no record is made.
  EXPECT_FALSE(folders.data.Exists(FileTags::FileName));
}

TEST_F(FilesToolTest, AnUnaskedNotModifiedOrABodyThatIsNoJsonKeepsTheCopy) {
  ShipPackage();
  TaggedFiles server;
  server.Put("file_list.json", R"(["top.json", "odd.json", "bad.json"])");
  server.Put("bad.json", R"({"half": )");
  folders.data.Write("odd.json", "local");
  // Only the list and bad.json reach this server; the wrapper below answers for top.json and
  // odd.json itself.
  FilesTool::Fetch fetch = server.Fetch();
  FilesTool::DownloadNewCache(
      "550", [&](const std::string& p, const std::string& name, const std::string& tag) {
        // A server that claims "unchanged" for copies it was never told of.
        if (name != "file_list.json" && name != "bad.json")
          return std::optional<FilesTool::Received>(FilesTool::Received{true, "", "\"x\""});
        return fetch(p, name, tag);
      });
  EXPECT_EQ(folders.data.Read("odd.json"), "local");
  EXPECT_EQ(folders.data.Read("top.json"), R"({"a": 1})");  // from the package
  // bad.json has neither a local copy nor one in the package, so nothing takes the place of the
  // refused body.
  EXPECT_FALSE(folders.data.Exists("bad.json"));
  // One error each for top.json and odd.json, even though the package could supply the first.
  EXPECT_EQ(log->Count(eng::log::Level::Error, "is unchanged though no copy was named"), 2);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "'bad.json' from the server cannot be read"), 1);
}

TEST_F(FilesToolTest, FirstRunCopiesTheListAndItsFilesIntoSubFolders) {
  ShipPackage();
  FilesTool::LoadFiles2Cache();
  EXPECT_EQ(log->Count("LoadDLLFiles> start load files to cache"), 1);
  // The list is copied as text, character for character, not parsed and indented as in a refresh.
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
  // A file that is present is not compared with the package, so newer content from a server
  // survives a restart.
  EXPECT_EQ(folders.data.Read("top.json"), R"({"a": "changed"})");
  // Only the package's list names this file, so what to restore is decided by that list and not by
  // the one in the data folder.
  EXPECT_EQ(folders.data.Read("levels/deep/1.json"), R"({"b": 2})");
  EXPECT_FALSE(folders.data.Exists("server_only.json"));
  EXPECT_EQ(folders.data.Read("file_list.json"), R"(["top.json", "server_only.json"])");
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "LoadDLLFiles> levels/deep/1.json was missing"),
            1);
  // Nothing missing: nothing said.
  log->Clear();
  FilesTool::LoadFiles2Cache();
  // server_only.json is still missing at this point, but the package never had it, so it is not
  // worth a line at every start.
  EXPECT_EQ(log->Count("LoadDLLFiles>"), 0);
}

TEST_F(FilesToolTest, ABrokenListIsTakenFromThePackage) {
  ShipPackage();
  // The list breaks off after its first name and cannot be parsed.
  folders.data.Write("file_list.json", R"(["top.json", )");
  FilesTool::LoadFiles2Cache();
  EXPECT_EQ(folders.data.Read("file_list.json"), folders.package.Read("file_list.json"));
  EXPECT_TRUE(folders.data.Exists("top.json"));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "file_list.json"), 1);
}

TEST_F(FilesToolTest, StaleTemporaryFilesOfKilledWritesAreRemoved) {
  folders.data.Write("save_file.json", "{}");
  // The two names to be removed end in ".tmp." and six letters or digits. The two that stay have
  // "tmp" in them as well, but are followed by only three or two characters.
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
  // The check returns its complaints, and an empty list means the text is accepted. LoadConfig
  // repeats the complaint in its warning.
  auto check = [](const std::string& t) {
    return t.find("good") != std::string::npos ? std::vector<std::string>{}
                                               : std::vector<std::string>{"not good"};
  };
  folders.package.Write("c.json", "good package");
  folders.data.Write("c.json", "good data");
  // Both copies are good here, and the one in the data folder wins.
  EXPECT_EQ(FilesTool::LoadConfig("c.json", check), "good data");
  EXPECT_EQ(log->Lines().size(), 0u);
  folders.data.Write("c.json", "bad data");
  EXPECT_EQ(FilesTool::LoadConfig("c.json", check), "good package");
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "c.json: not good; the package's copy is used"),
            1);
  folders.package.Write("c.json", "bad package");
  // With both copies refused there is no third source: an error is logged, and the caller has to
  // manage without the text.
  EXPECT_EQ(FilesTool::LoadConfig("c.json", check), "");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "c.json"), 1);
}

TEST_F(FilesToolTest, ReadsOfMissingOrBrokenFiles) {
  // LoadJson treats a missing file as an empty object and says nothing, while LoadFile logs an
  // error for it.
  EXPECT_EQ(FilesTool::LoadJson("none.json"), eng::Json::object());
  EXPECT_EQ(log->Lines().size(), 0u);
  EXPECT_EQ(FilesTool::LoadFile("none.json"), "");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "FileTool.LoadFile> "), 1);
  folders.data.Write("bad.json", "{\"a\": [1, ");
  // A broken file gives the caller the same empty object as a missing one, so the result alone
  // does not tell them apart.
  EXPECT_EQ(FilesTool::LoadJson("bad.json"), eng::Json::object());
  // The general reader takes bare keys and strings.
  folders.data.Write("bare.json", "{cmd:none, uid:3}");
  EXPECT_EQ(FilesTool::LoadJson("bare.json")["cmd"], "none");
}

TEST_F(FilesToolTest, SaveFileReplacesAndReportsFailures) {
  EXPECT_TRUE(FilesTool::SaveFile("sub/x.json", "one"));
  EXPECT_TRUE(FilesTool::SaveFile("sub/x.json", "two"));
  EXPECT_EQ(folders.data.Read("sub/x.json"), "two");
  // This makes "dir" a folder, so no file can be put in its place. The failure comes back as false
  // with a warning, not as an exception.
  folders.data.Write("dir/inner", "");
  EXPECT_FALSE(FilesTool::SaveFile("dir", "text"));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "FileTool.SaveFile> "), 1);
}

TEST_F(FilesToolTest, UnsafeNames) {
  // These are refused because they are absolute, climb out of the data folder, or come down to a
  // folder and not a file, as "a/.." does.
  for (const char* bad : {"", "/etc/passwd", "../x.json", "a/../../x.json", "a/.."})
    EXPECT_FALSE(FilesTool::IsSafeName(bad)) << bad;
  // Two dots count only as a whole path part, so "a..b.json" is an ordinary name.
  for (const char* good : {"x.json", "a/b/c.json", "a..b.json", "./x.json"})
    EXPECT_TRUE(FilesTool::IsSafeName(good)) << good;
}

TEST_F(FilesToolTest, RefreshStoresEveryAnswerIndentedAndSkipsUnsafeNames) {
  HttpTestServer server;
  ScopedServerSettings to(&server);
  // Six names: two ordinary ones, two that lead outside the folder, one the server does not have,
  // and the refresh's own record.
  server.Serve("/550/file_list.json", R"(["a.json", "maps/new/2.json", "../evil.json", "/abs.json",
                                         "gone.json", ".file_tags.json"])");
  server.Serve("/550/a.json", R"({"k":[1,2]})");
  server.Serve("/550/maps/new/2.json", R"({"sid":2})");
  // Served on purpose, so that a request for it would succeed and be noticed below.
  server.Serve("/550/evil.json", R"({"evil":1})");
  server.Serve("/550/.file_tags.json", R"({"evil":1})");
  folders.data.Write("gone.json", "local copy");

  std::vector<std::pair<int, int>> progress;
  FilesTool::DownloadNewCache("550", XNetClient::FetchFile,
                              [&](int done, int total) { progress.emplace_back(done, total); });

  EXPECT_EQ(folders.data.Read("a.json"), eng::Json::parse(R"({"k":[1,2]})").dump(3));
  EXPECT_EQ(folders.data.Read("maps/new/2.json"), "{\n   \"sid\": 2\n}");
  // The list is stored with all six names, the unsafe ones included, so a name on the stored list
  // still has to be checked before use.
  EXPECT_EQ(eng::Json::parse(folders.data.Read("file_list.json")).size(), 6u);
  // A failed file keeps its local copy; unsafe names never reach the server or the disk.
  EXPECT_EQ(folders.data.Read("gone.json"), "local copy");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ gone.json ]. "), 1);
  // Nor may a listed file take the place of the refresh's own record.
  EXPECT_EQ(log->Count("skipped unsafe name"), 3);
  EXPECT_FALSE(folders.data.Exists(".file_tags.json"));
  for (const auto& r : server.Received()) {
    EXPECT_EQ(r.path.find("evil"), std::string::npos);
    EXPECT_EQ(r.path.find("tags"), std::string::npos);
  }
  // One request for the list and one per safe name, all over one connection.
  EXPECT_EQ(server.requests(), 4);
  EXPECT_EQ(server.connections(), 1);
  ASSERT_FALSE(progress.empty());
  // The total counts listed names, not downloads: skipped and failed ones are steps too, so the
  // progress still ends at 6 of 6.
  EXPECT_EQ(progress.front(), std::make_pair(0, 6));
  EXPECT_EQ(progress.back(), std::make_pair(6, 6));
}

TEST_F(FilesToolTest, RefreshWithoutAnAnswerOrWithABadListChangesNothing) {
  folders.data.Write("file_list.json", R"(["a.json"])");
  {
    // The inner block ends this setting before the one for the test server is made.
    ScopedServerSettings nowhere(nullptr);
    FilesTool::DownloadNewCache("550", XNetClient::FetchFile);
    EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ file_list.json ]. "), 1);
  }
  HttpTestServer server;
  ScopedServerSettings to(&server);
  // Valid JSON, but an object where an array of names is expected.
  server.Serve("/550/file_list.json", R"({"not": "a list"})");
  FilesTool::DownloadNewCache("550", XNetClient::FetchFile);
  EXPECT_EQ(folders.data.Read("file_list.json"), R"(["a.json"])");
  // The single request is for the list; the refresh stops there and asks for no file.
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(FilesToolTest, RefreshFillsAFileItCouldNotFetchFromThePackage) {
  ShipPackage();
  HttpTestServer server;
  ScopedServerSettings to(&server);
  // top.json is listed but not served, and there is no local copy to keep, so the package is the
  // last place to get it from.
  server.Serve("/550/file_list.json", R"(["top.json"])");
  FilesTool::DownloadNewCache("550", XNetClient::FetchFile);
  EXPECT_EQ(folders.data.Read("top.json"), R"({"a": 1})");
}
