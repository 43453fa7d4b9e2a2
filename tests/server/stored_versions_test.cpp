// Versions served from a shared store: each request sees the store's current generation, a
// generation is held whole and never mixed with another, and the store's failures answer 503.
#include "server/stored_versions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/file_serving.h"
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

}  // namespace
