// Versions served from a shared store: each request sees the store's current generation, a
// generation is held whole and never mixed with another, and the store's failures answer 503.
#include "server/stored_versions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/file_serving.h"
#include "server/flags.h"
#include "server_harness.h"

namespace {

using namespace srvtest;
namespace fs = std::filesystem;

// A version store in memory, keeping only each version's current generation, as a shared store
// answers: the files of a replaced generation are gone.
class FakeVersions : public srv::VersionStore {
public:
  int64_t PublishVersion(const std::string& version,
                         const std::vector<srv::VersionFile>& files) override {
    std::lock_guard lock(mu_);
    auto& v = versions_[version];
    v.generation = ++lastGeneration_;
    v.files = files;
    return v.generation;
  }
  std::optional<int64_t> VersionGeneration(const std::string& version) override {
    generationCalls++;
    if (failGeneration) throw srv::StorageError("connection lost");
    std::lock_guard lock(mu_);
    auto it = versions_.find(version);
    if (it == versions_.end()) return std::nullopt;
    return it->second.generation;
  }
  std::vector<srv::VersionFile> VersionFiles(const std::string& version,
                                             int64_t generation) override {
    filesCalls++;
    if (beforeFiles) beforeFiles();
    if (failFiles) throw srv::StorageError("read failed");
    std::lock_guard lock(mu_);
    auto it = versions_.find(version);
    if (it == versions_.end() || it->second.generation != generation) return {};
    return it->second.files;
  }

  std::atomic<int> generationCalls{0};
  std::atomic<int> filesCalls{0};
  std::atomic<bool> failGeneration{false};
  std::atomic<bool> failFiles{false};
  std::function<void()> beforeFiles;  // runs inside VersionFiles, before its snapshot

private:
  struct Version {
    int64_t generation = 0;
    std::vector<srv::VersionFile> files;
  };
  std::mutex mu_;
  int64_t lastGeneration_ = 0;
  std::map<std::string, Version> versions_;
};

// Every file of generation `tag` says so in its body and its entity tag.
std::vector<srv::VersionFile> Package(const std::string& tag,
                                      const std::vector<std::string>& names = {
                                          "file_list.json", "game_props.json", "levels/101.json"}) {
  std::vector<srv::VersionFile> files;
  for (const std::string& n : names)
    files.push_back(
        {n, R"({"gen":")" + tag + R"(","file":")" + n + R"("})", "\"" + tag + "-" + n + "\""});
  return files;
}

std::string Body(const std::string& tag, const std::string& name) {
  return R"({"gen":")" + tag + R"(","file":")" + name + R"("})";
}

srv::RequestView Request(const std::string& target, std::string_view method = "GET",
                         std::string_view ifNoneMatch = {}) {
  srv::RequestView r;
  r.method = method;
  r.target = target;
  r.client = "127.0.0.1";
  r.ifNoneMatch = ifNoneMatch;
  return r;
}

class StoredVersionsTest : public ::testing::Test {
protected:
  FakeVersions store;
  TempDir dir;
  fs::path content = WithFolderVersion(dir.path() / "content");
  srv::StoredVersions stored{[this] { return &store; }, 2};
  srv::FileServer files{content, {}, &stored};

  static fs::path WithFolderVersion(fs::path content) {
    WriteFile(content / "550/game_props.json", R"({"from":"folder"})");
    return content;
  }
  srv::Reply Fetch(const std::string& target) { return files.Handle(Request(target)); }
};

TEST_F(StoredVersionsTest, AVersionNotInTheStoreIsServedFromTheFolder) {
  srv::Reply r = Fetch("/550/game_props.json");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"from":"folder"})");
  EXPECT_EQ(Fetch("/551/game_props.json").status, 404);
  EXPECT_EQ(store.filesCalls, 0);

  // Once published in the store, the store's version is the one served, whole: a name it
  // lacks is not looked up in the folder.
  store.PublishVersion("550", Package("a", {"file_list.json", "levels/101.json"}));
  EXPECT_EQ(Fetch("/550/levels/101.json").body, Body("a", "levels/101.json"));
  EXPECT_EQ(Fetch("/550/game_props.json").status, 404);
}

TEST_F(StoredVersionsTest, ANewGenerationIsServedAtTheNextRequestAndTheOldOneDropped) {
  store.PublishVersion("550", Package("a"));
  EXPECT_EQ(Fetch("/550/game_props.json").body, Body("a", "game_props.json"));
  EXPECT_EQ(Fetch("/550//levels/./101.json").body, Body("a", "levels/101.json"));
  EXPECT_EQ(store.filesCalls, 1) << "the version is read once, whole";
  EXPECT_EQ(store.generationCalls, 2) << "each request asks for the current generation";

  int64_t b = store.PublishVersion("550", Package("b"));
  srv::Reply r = Fetch("/550/game_props.json");
  EXPECT_EQ(r.body, Body("b", "game_props.json"));
  EXPECT_EQ(r.etag, "\"b-game_props.json\"");
  EXPECT_EQ(stored.Held(), (std::map<std::string, int64_t>{{"550", b}}));
}

TEST_F(StoredVersionsTest, AGenerationReplacedWhileItIsReadIsAskedForAgain) {
  store.PublishVersion("550", Package("a"));
  // Between the generation's answer and the read of its files, another server publishes.
  int publishes = 0;
  store.beforeFiles = [&] {
    if (publishes++ == 0) store.PublishVersion("550", Package("b"));
  };
  EXPECT_EQ(Fetch("/550/levels/101.json").body, Body("b", "levels/101.json"));
  EXPECT_EQ(Fetch("/550/game_props.json").body, Body("b", "game_props.json"));
  EXPECT_EQ(Fetch("/550/file_list.json").body, Body("b", "file_list.json"));
  EXPECT_EQ(store.filesCalls, 2);

  // A store that is replaced at every read gets a bounded number of tries, then a 503.
  store.beforeFiles = [&] { store.PublishVersion("551", Package("c")); };
  store.PublishVersion("551", Package("c"));
  int before = store.generationCalls;
  srv::Reply r = Fetch("/551/file_list.json");
  EXPECT_EQ(r.status, 503);
  EXPECT_GT(r.retryAfterSeconds, 0);
  EXPECT_EQ(store.generationCalls - before, srv::StoredVersions::MaxAttempts);
}

TEST_F(StoredVersionsTest, OnlyAFewVersionsAreHeldTheLeastRecentlyUsedGoesFirst) {
  for (const char* v : {"1", "2", "3"}) store.PublishVersion(v, Package(v));
  Fetch("/1/file_list.json");
  Fetch("/2/file_list.json");
  Fetch("/1/file_list.json");  // 1 is now the more recent of the two
  Fetch("/3/file_list.json");
  auto held = stored.Held();
  EXPECT_EQ(held.size(), 2u);
  EXPECT_TRUE(held.count("1") && held.count("3")) << "2 was used least recently";

  int reads = store.filesCalls;
  EXPECT_EQ(Fetch("/3/game_props.json").body, Body("3", "game_props.json"));
  EXPECT_EQ(store.filesCalls, reads) << "a held version is not read again";
  EXPECT_EQ(Fetch("/2/game_props.json").body, Body("2", "game_props.json"));
  EXPECT_EQ(store.filesCalls, reads + 1) << "a dropped version is read again";
}

TEST_F(StoredVersionsTest, TagsHeadAndMissingNames) {
  store.PublishVersion("550", Package("a"));
  const std::string tag = "\"a-game_props.json\"";
  struct Case {
    const char* what;
    std::string method;
    std::string target;
    std::string ifNoneMatch;
    int status;
    bool body;
  };
  const std::vector<Case> cases = {
      {"plain GET", "GET", "/550/game_props.json", "", 200, true},
      {"the file's tag", "GET", "/550/game_props.json", tag, 304, false},
      {"a weak form of it, in a list", "GET", "/550/game_props.json", "\"x\", W/" + tag, 304,
       false},
      {"any tag", "GET", "/550/game_props.json", "*", 304, false},
      {"another file's tag", "GET", "/550/game_props.json", "\"a-file_list.json\"", 200, true},
      {"HEAD", "HEAD", "/550/game_props.json", "", 200, false},
      {"a name the version lacks", "GET", "/550/missing.json", "", 404, true},
      {"a name the version lacks, with a tag", "GET", "/550/missing.json", "*", 404, true},
      {"a POST", "POST", "/550/game_props.json", "", 405, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    srv::Reply r = files.Handle(Request(c.target, c.method, c.ifNoneMatch));
    EXPECT_EQ(r.status, c.status);
    bool sendsBody = !r.headOnly && r.status != 304 && !r.body.empty();
    EXPECT_EQ(sendsBody, c.body) << r.body;
    EXPECT_EQ(r.contentType, "") << "JSON";
    if (c.status == 200 || c.status == 304) {
      EXPECT_EQ(r.etag, tag);
    }
    if (c.status == 200) {
      EXPECT_EQ(r.body, Body("a", "game_props.json"));
    }
  }
}

TEST_F(StoredVersionsTest, StoreFailuresAnswer503AndAreNotHeld) {
  store.PublishVersion("550", Package("a"));
  store.failGeneration = true;
  srv::Reply r = Fetch("/550/game_props.json");
  EXPECT_EQ(r.status, 503);
  EXPECT_GT(r.retryAfterSeconds, 0);
  store.failGeneration = false;

  store.failFiles = true;
  EXPECT_EQ(Fetch("/550/game_props.json").status, 503);
  EXPECT_TRUE(stored.Held().empty());
  store.failFiles = false;
  EXPECT_EQ(Fetch("/550/game_props.json").body, Body("a", "game_props.json"));

  // A connection that cannot be opened at all.
  srv::StoredVersions unreachable{
      []() -> srv::VersionStore* { throw srv::StorageError("could not connect"); }};
  srv::FileServer viaUnreachable{content, {}, &unreachable};
  EXPECT_EQ(viaUnreachable.Handle(Request("/550/game_props.json")).status, 503);
}

TEST_F(StoredVersionsTest, RequestsAtTheSameTimeReadTheVersionOnce) {
  store.PublishVersion("550", Package("a"));
  constexpr int Threads = 8;
  // The read waits until every request has asked for the generation, so all of them want it
  // while it is being read.
  store.beforeFiles = [&] {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (store.generationCalls < Threads && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  std::vector<srv::Reply> replies(Threads);
  std::vector<std::thread> threads;
  for (int i = 0; i < Threads; ++i)
    threads.emplace_back([&, i] { replies[i] = Fetch("/550/levels/101.json"); });
  for (auto& t : threads) t.join();
  for (const srv::Reply& r : replies) EXPECT_EQ(r.body, Body("a", "levels/101.json"));
  EXPECT_EQ(store.filesCalls, 1);

  // A failed read fails every request that waited for it, and is tried anew after.
  // Each failure is logged once, by the request that read, not by those that waited.
  store.PublishVersion("550", Package("b"));
  store.generationCalls = 0;
  store.failFiles = true;
  int readsBefore = store.filesCalls;
  threads.clear();
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < Threads; ++i)
    threads.emplace_back([&, i] { replies[i] = Fetch("/550/levels/101.json"); });
  for (auto& t : threads) t.join();
  std::string log = ::testing::internal::GetCapturedStderr();
  for (const srv::Reply& r : replies) EXPECT_EQ(r.status, 503);
  size_t lines = 0;
  for (size_t at = log.find("read failed"); at != std::string::npos;
       at = log.find("read failed", at + 1))
    ++lines;
  EXPECT_EQ(lines, static_cast<size_t>(store.filesCalls - readsBefore)) << log;
  store.failFiles = false;
  store.beforeFiles = nullptr;
  EXPECT_EQ(Fetch("/550/levels/101.json").body, Body("b", "levels/101.json"));
}

TEST_F(StoredVersionsTest, UnderRepublishingEveryAnswerIsOneGenerationAndNeverGoesBack) {
  store.PublishVersion("550", Package("0"));
  std::atomic<bool> stop{false};
  std::thread publisher([&] {
    for (int g = 1; g <= 200 && !stop; ++g) {
      store.PublishVersion("550", Package(std::to_string(g)));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stop = true;
  });
  const std::vector<std::string> names = {"file_list.json", "game_props.json", "levels/101.json"};
  std::atomic<int> faults{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] {
      int seen = 0;
      for (size_t n = 0; !stop; ++n) {
        const std::string& name = names[n % names.size()];
        srv::Reply r = Fetch("/550/" + name);
        if (r.status == 503) continue;  // republished at every try: allowed, never a mix
        // The tag says the generation; body and tag must agree, and a later request never
        // gets an older generation than an earlier one did.
        size_t dash = r.etag.find('-');
        if (r.status != 200 || dash == std::string::npos || dash < 2) {
          ++faults;
          continue;
        }
        std::string gen = r.etag.substr(1, dash - 1);
        if (r.body != Body(gen, name) || std::stoi(gen) < seen) ++faults;
        seen = std::max(seen, std::stoi(gen));
      }
    });
  publisher.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(Fetch("/550/game_props.json").body, Body("200", "game_props.json"));
}

TEST(PublishFlags, TheStoreOrTheFolder) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
    bool intoStore = false;
  };
  const std::vector<Case> cases = {
      {{"--db", "postgresql://u@db.example:5432/game", "--version", "550", "--from", "pkg"},
       nullptr,
       true},
      {{"--db", "postgres://u@db.example/game", "--version", "550", "--from", "pkg"},
       nullptr,
       true},
      {{"--content", "c", "--version", "550", "--from", "pkg"}, nullptr, false},
      {{"--db", "/srv/monowheel/server.db", "--version", "550", "--from", "pkg"},
       "a server on SQLite serves its --content folder"},
      {{"--db", "postgresql://u@h/game", "--content", "c", "--version", "550", "--from", "pkg"},
       "--db or --content, not both"},
      {{"--db", "postgresql://u@h/game", "--from", "pkg"}, "needs --version and --from"},
  };
  for (const Case& c : cases) {
    auto parsed = srv::ParsePublishFlags(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    if (!c.error) {
      ASSERT_TRUE(parsed.flags) << parsed.error;
      EXPECT_EQ(!parsed.flags->db.empty(), c.intoStore);
      EXPECT_EQ(parsed.flags->content.empty(), c.intoStore) << parsed.flags->content;
      EXPECT_EQ(parsed.flags->version, "550");
    } else {
      EXPECT_FALSE(parsed.flags);
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
  }
}

TEST(PublishIntoStore, AStoreThatCannotBeReachedFailsWithoutShowingThePassword) {
  TempDir pkg;
  WriteFile(pkg.path() / "file_list.json", R"(["ver.json"])");
  WriteFile(pkg.path() / "ver.json", R"({"config_version": 1, "msg": "hi"})");
  std::string out;
  // Nothing listens on port 1 of loopback.
  EXPECT_EQ(RunServerCommand({"publish", "--db", "postgresql://u:hunter2@127.0.0.1:1/game",
                              "--version", "550", "--from", pkg.path().string()},
                             &out),
            1)
      << out;
  EXPECT_NE(out.find("cannot publish"), std::string::npos) << out;
  EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;
}

// Publishing through the real binary into a shared store, served by two servers on it.
class SharedStorePublishTest : public ::testing::Test {
protected:
  TempDir dirA, dirB, pkgDir;
  std::optional<ServerProcess> a, b;
  fs::path pkg = pkgDir.path() / "pkg";

  void SetUp() override {
    if (!OnPostgres())
      GTEST_SKIP() << "only a PostgreSQL store keeps versions; a SQLite server serves its "
                      "--content folder (file_port_test)";
    a.emplace(dirA.path());
    b.emplace(dirB.path(), std::vector<std::string>{}, a->db());
    WritePackage("Welcome");
  }
  void WritePackage(const std::string& msg) {
    WriteFile(pkg / "file_list.json", R"(["ver.json", "levels/notes.json"])");
    WriteFile(pkg / "ver.json", R"({"config_version": 1, "msg": ")" + msg + R"("})");
    WriteFile(pkg / "levels/notes.json", R"({"notes": [1, 2, 3]})");
  }
  int Publish(std::string* out) {
    return RunServerCommand(
        {"publish", "--db", a->db(), "--version", "550", "--from", pkg.string()}, out);
  }
  std::string Generation() {
    auto rows = Query(a->db(), "SELECT generation FROM versions WHERE name = '550'");
    return rows.empty() ? "none" : rows[0][0];
  }
  static RawReply Revalidate(uint16_t port, const std::string& target, const std::string& tag) {
    return SendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\nIf-None-Match: " + tag +
                             "\r\nConnection: close\r\n\r\n");
  }
};

TEST_F(SharedStorePublishTest, BothServersServeAPublishAndARepublishAtTheirNextRequest) {
  // Before: nothing in the store, each server's folder answers for itself.
  WriteFile(a->content() / "551/only_a.json", R"({"folder":"a"})");
  EXPECT_EQ(Get(a->filePort(), "/550/ver.json").status, 404);
  EXPECT_EQ(Get(a->filePort(), "/551/only_a.json").body, R"({"folder":"a"})");
  EXPECT_EQ(Get(b->filePort(), "/551/only_a.json").status, 404);

  std::string out;
  ASSERT_EQ(Publish(&out), 0) << out;
  EXPECT_NE(out.find("published 2 files and file_list.json as version 550"), std::string::npos)
      << out;
  std::map<std::string, std::string> tags;
  for (const char* name : {"file_list.json", "ver.json", "levels/notes.json"}) {
    SCOPED_TRACE(name);
    RawReply fromA = Get(a->filePort(), std::string("/550/") + name);
    RawReply fromB = Get(b->filePort(), std::string("/550/") + name);
    EXPECT_EQ(fromA.status, 200);
    EXPECT_EQ(fromA.body, ReadFile(pkg / name));
    EXPECT_EQ(fromB.body, fromA.body);
    EXPECT_EQ(fromA.headers["content-type"], "application/json");
    EXPECT_FALSE(fromA.headers["etag"].empty());
    EXPECT_EQ(fromB.headers["etag"], fromA.headers["etag"]) << "one tag on every server";
    tags[name] = fromA.headers["etag"];
  }
  std::string first = Generation();

  WritePackage("Welcome back");
  ASSERT_EQ(Publish(&out), 0) << out;
  EXPECT_NE(Generation(), first);
  for (ServerProcess* server : {&*a, &*b}) {
    SCOPED_TRACE(server == &*a ? "A" : "B");
    EXPECT_EQ(Get(server->filePort(), "/550/ver.json").body, ReadFile(pkg / "ver.json"));
    // The changed file has a new tag; the same bytes keep theirs across the republish.
    RawReply changed = Revalidate(server->filePort(), "/550/ver.json", tags["ver.json"]);
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(changed.headers["etag"], tags["ver.json"]);
    EXPECT_EQ(
        Revalidate(server->filePort(), "/550/levels/notes.json", tags["levels/notes.json"]).status,
        304);
  }
}

TEST_F(SharedStorePublishTest, AListThatNamesAFileTwiceOrItselfPublishesEachOnce) {
  WriteFile(pkg / "file_list.json", R"(["ver.json", "./ver.json", "file_list.json"])");
  std::string out;
  ASSERT_EQ(Publish(&out), 0) << out;
  EXPECT_EQ(CountRows(a->db(), "version_files"), 2);
  EXPECT_EQ(Get(b->filePort(), "/550/ver.json").body, ReadFile(pkg / "ver.json"));
  EXPECT_EQ(Get(b->filePort(), "/550/file_list.json").body, ReadFile(pkg / "file_list.json"));
}

TEST_F(SharedStorePublishTest, ARefusedPackageChangesNothing) {
  std::string out;
  ASSERT_EQ(Publish(&out), 0) << out;
  std::string generation = Generation();
  int64_t rows = CountRows(a->db(), "version_files");
  const std::string served = ReadFile(pkg / "ver.json");

  WriteFile(pkg / "ver.json", R"({"config_version": "one"})");
  fs::remove(pkg / "levels/notes.json");
  EXPECT_EQ(Publish(&out), 1) << out;
  EXPECT_NE(out.find("ver.json: config_version"), std::string::npos) << out;
  EXPECT_NE(out.find("levels/notes.json: listed but not a readable file"), std::string::npos)
      << out;
  EXPECT_EQ(Generation(), generation);
  EXPECT_EQ(CountRows(a->db(), "version_files"), rows);
  for (ServerProcess* server : {&*a, &*b}) {
    EXPECT_EQ(Get(server->filePort(), "/550/ver.json").body, served);
    EXPECT_EQ(Get(server->filePort(), "/550/levels/notes.json").status, 200);
  }
  EXPECT_EQ(RunServerCommand(
                {"publish", "--db", a->db(), "--version", "..", "--from", pkg.string()}, &out),
            1)
      << out;
  EXPECT_EQ(CountRows(a->db(), "versions"), 1);
}

}  // namespace
