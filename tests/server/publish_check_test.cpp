// Publishing checks what it publishes: a package with a file the game would misread is
// refused whole, naming the file and key, and the version served before stays served.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server_harness.h"

namespace {

using namespace srvtest;
namespace fs = std::filesystem;

// The package folder the build lays out from data/package.
fs::path ShippedPackage() {
  // The environment variable wins over the build folder compiled into the test.
  const char* p = std::getenv("MONOWHEEL_PACKAGE_DIR");
  return p ? fs::path(p) : fs::path(MONOWHEEL_BUILD_DIR) / "bin/package";
}

std::vector<std::string> ListedNames(const fs::path& pkg) {
  // The list itself is put in front by hand, as the loop adds just what it names. The names must
  // be distinct, because the copy loop further down fails on a file that already exists.
  std::vector<std::string> names{"file_list.json"};
  for (const auto& e : nlohmann::json::parse(ReadFile(pkg / "file_list.json")))
    names.push_back(e.get<std::string>());
  return names;
}

// Each test gets a running server on an empty store of its own, and publishes into it from a
// second process while it runs.
class PublishCheckTest : public ::testing::Test {
protected:
  // Members are built in this order and destroyed in reverse: the server needs the folder to
  // start, and has to stop before the folder is removed.
  TempDir dir;
  ServerProcess server{dir.path()};
  fs::path shipped = ShippedPackage();

  // Into the server's store when it keeps versions, else into its content folder.
  int Publish(const fs::path& from, std::string* out) {
    // The result is the exit code of the command, or -1 if it has not ended in time. The output
    // text holds both its streams.
    return RunServerCommand({"publish", OnPostgres() ? "--db" : "--content",
                             OnPostgres() ? server.db() : server.content().string(), "--version",
                             "550", "--from", from.string()},
                            out);
  }
};

TEST_F(PublishCheckTest, TheShippedPackagePublishesAndIsServed) {
  // Stops here if the build has not laid out the package, before reading the list can throw.
  ASSERT_TRUE(fs::exists(shipped / "file_list.json")) << shipped;
  std::string out;
  ASSERT_EQ(Publish(shipped, &out), 0) << out;
  for (const std::string& name : ListedNames(shipped)) {
    RawReply r = Get(server.filePort(), "/550/" + name);
    EXPECT_EQ(r.status, 200) << name;
    // Compared byte for byte, so the server may not reformat what was published.
    EXPECT_EQ(r.body, ReadFile(shipped / name)) << name;
  }
}

// A good package is published first. Then each case copies it, damages the copy and publishes that
// under the same version number, so a refusal that had already replaced some files would show in
// what is served.
TEST_F(PublishCheckTest, ABadPackageIsRefusedWholeAndTheServedVersionStays) {
  std::string out;
  ASSERT_EQ(Publish(shipped, &out), 0) << out;
  const std::vector<std::string> names = ListedNames(shipped);
  // Remembered so that the end of the test can tell whether a refused publish made a new one. It
  // stays empty when versions are kept in a folder.
  const std::string generation =
      OnPostgres() ? Query(server.db(), "SELECT generation FROM versions")[0][0] : "";

  struct Change {
    const char* file;
    // An empty string is not the same as none: it leaves an empty file in place, which is a case
    // of its own.
    std::optional<std::string> text;  // none: the file is removed
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    // These are searched for as substrings, so an entry may be just the start of a line, as in
    // "103.json: JSON at".
    std::vector<std::string> expected;  // lines of the refusal
  };
  // Places inside a file are named from zero: the second map of the first bundle is
  // bundles[0].maps[1]. In the range case, 1e300 is far beyond a 32-bit integer, and 3e19 is above
  // the 64-bit maximum of about 9.2e18.
  const std::vector<Case> cases = {
      {"a listed file is missing",
       {{"107.json", std::nullopt}},
       {"107.json: listed but not a readable file"}},
      {"a level that does not parse", {{"103.json", R"({"objects": {)"}}, {"103.json: JSON at"}},
      {"a config that does not parse",
       {{"game_props.json", R"({"CameraPos": [0, 5,)"}},
       {"game_props.json: not valid JSON"}},
      {"an empty config", {{"game_props.json", ""}}, {"game_props.json: empty"}},
      {"a config that is no object", {{"ver.json", "[1, 2]"}}, {"ver.json: not a JSON object"}},
      {"a locale that is no object",
       {{"locale.json", R"("texts")"}},
       {"locale.json: a string where an object belongs"}},
      {"a locale text that is no table of languages",
       {{"locale.json", R"({"defeat": {"en": "Defeat!"}, "level": "Level"})"}},
       {"locale.json: level: a string where an object of languages belongs"}},
      {"a speed that is a word",
       {{"zonda_bot.json", R"({"BaseSpeed": "fast", "BaseAccel": 2})"}},
       {"zonda_bot.json: BaseSpeed: a string where a number belongs"}},
      {"camera position that is no list",
       {{"game_props.json", R"({"CameraPos": "0,5,-10", "shootPrice": 1})"}},
       {"game_props.json: CameraPos: a string where an array belongs"}},
      {"a bundle map id that is a string",
       {{"bundle.json",
         R"({"bundles": [{"desc": "Main", "num": 1,
                          "maps": [{"num": 1, "map_id": 101}, {"num": 2, "map_id": "102"}]}]})"}},
       {"bundle.json: bundles[0].maps[1].map_id: a string where a number belongs"}},
      {"a bundle with no bundles",
       {{"bundle.json", R"({"bundles": []})"}},
       {"bundle.json: bundles"}},
      {"items without a string id",
       {{"item_base.json",
         R"([{"id": "coin", "prefab": "COIN"}, {"prefab": "JEWEL"}, {"id": 7}])"}},
       {"item_base.json: [1]: no \"id\"",
        "item_base.json: [2].id: a number where a string belongs"}},
      {"an item that is no object and a repeated id",
       {{"item_base.json", R"({"a": {"id": "coin"}, "b": "jewel", "c": {"id": "coin"}})"}},
       {"item_base.json: b: a string where an object belongs",
        "item_base.json: c.id: a second item with the id \"coin\""}},
      {"numbers out of range",
       {{"ver.json", R"({"config_version": 1e300, "msg": "hi"})"},
        {"bundle.json", R"({"bundles": [{"num": 1, "maps": [{"num": 1, "map_id": 3e19}]}]})"}},
       {"ver.json: config_version: 1e+300 does not fit a 32-bit integer",
        "bundle.json: bundles[0].maps[0].map_id: 3e+19 does not fit a 64-bit integer"}},
      {"several faults at once, all named",
       {{"101.json", std::nullopt}, {"zonda_bot.json", R"({"ballDamp": [1]})"}},
       {"101.json: listed but not a readable file",
        "zonda_bot.json: ballDamp: an array where a number belongs"}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the damage of one does not carry over to the next.
    TempDir pkgDir;
    fs::path pkg = pkgDir.path() / "pkg";
    for (const std::string& name : names) {
      // A listed name may contain folders, and copy_file does not create them.
      fs::create_directories((pkg / name).parent_path());
      fs::copy_file(shipped / name, pkg / name);
    }
    // The changes go into the finished copy, and the shipped files stay as they are for the
    // comparison below.
    for (const Change& ch : c.changes) {
      if (ch.text)
        WriteFile(pkg / ch.file, *ch.text);
      else
        fs::remove(pkg / ch.file);
    }
    std::string refusal;
    // Exactly 1 is expected, so a crash (128 plus the signal) or a time-out (-1) does not pass as
    // a refusal.
    EXPECT_EQ(Publish(pkg, &refusal), 1) << refusal;
    for (const std::string& line : c.expected)
      EXPECT_NE(refusal.find(line), std::string::npos) << "missing \"" << line << "\" in:\n"
                                                       << refusal;
    // The shipped version is still the one served, every file of it.
    for (const std::string& name : names)
      EXPECT_EQ(Get(server.filePort(), "/550/" + name).body, ReadFile(shipped / name)) << name;
  }
  if (OnPostgres()) {
    // Only the first publish made a generation.
    EXPECT_EQ(Query(server.db(), "SELECT generation FROM versions")[0][0], generation);
  } else {
    // No staging folder is left behind.
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(server.content()))
      entries.push_back(e.path().filename().string());
    // Any other entry, such as a half-built version, makes the two lists differ.
    EXPECT_EQ(entries, std::vector<std::string>{"550"});
  }
}

}  // namespace
