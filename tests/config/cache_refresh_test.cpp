// The refresh's steps when the answers come later: one request at a time in the list's order,
// the progress after each answer, and a refresh dropped part-way that ignores what comes after.
#include "src/config/cache_refresh.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/log/log.h"
#include "support/temp_dir.h"

namespace {

// Keeps every request unanswered until the test answers it.
struct HeldFetch {
  struct Request {
    std::string name;
    std::string tag;
    CacheRefresh::Done done;
  };
  std::deque<Request> open;
  std::vector<std::string> asked;

  CacheRefresh::AsyncFetch Fetch() {
    return [this](const std::string& prefix, const std::string& name, const std::string& tag,
                  CacheRefresh::Done done) {
      EXPECT_EQ(prefix, "550");
      asked.push_back(name);
      open.push_back({name, tag, std::move(done)});
    };
  }
  // Answers the oldest open request with `body` (none: no answer could be had).
  void Answer(std::optional<std::string> body) {
    ASSERT_FALSE(open.empty());
    Request r = std::move(open.front());
    open.pop_front();
    if (body)
      r.done(FilesTool::Received{false, *body, "\"t-" + r.name + "\""});
    else
      r.done(std::nullopt);
  }
};

struct CacheRefreshTest : ::testing::Test {
  testsupport::ScopedFolders folders;
  eng::log::ScopedCapture log;
  HeldFetch server;
  std::vector<std::pair<int, int>> progress;
  int finished = 0;

  std::shared_ptr<CacheRefresh> Start() {
    return CacheRefresh::Start(
        "550", server.Fetch(), [this](int done, int total) { progress.emplace_back(done, total); },
        [this] { ++finished; });
  }
};

TEST_F(CacheRefreshTest, AsksOneFileAtATimeAndMovesTheBarAfterEachAnswer) {
  auto refresh = Start();
  ASSERT_EQ(server.open.size(), 1u);
  EXPECT_EQ(server.asked, std::vector<std::string>{"file_list.json"});
  EXPECT_TRUE(progress.empty());
  server.Answer(R"(["a.json", "../escape.json", "sub/b.json"])");
  // The list is in: the bar starts, and only the first file is asked for.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}}));
  ASSERT_EQ(server.open.size(), 1u);
  EXPECT_EQ(server.open.front().name, "a.json");
  EXPECT_FALSE(folders.data.Exists("a.json"));
  server.Answer(R"({"a": 1})");
  // The unsafe name is passed over at once, a step of its own.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
  EXPECT_EQ(folders.data.Read("a.json"), eng::Json::parse(R"({"a": 1})").dump(3));
  ASSERT_EQ(server.open.size(), 1u);
  EXPECT_EQ(server.open.front().name, "sub/b.json");
  EXPECT_FALSE(refresh->finished());
  EXPECT_EQ(finished, 0);
  server.Answer(R"({"b": 2})");
  EXPECT_EQ(progress.back(), std::make_pair(3, 3));
  EXPECT_TRUE(refresh->finished());
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(server.open.empty());
  EXPECT_EQ(server.asked, (std::vector<std::string>{"file_list.json", "a.json", "sub/b.json"}));
  EXPECT_EQ(folders.data.Read("sub/b.json"), eng::Json::parse(R"({"b": 2})").dump(3));
  // The tags were kept: the next refresh asks with them.
  server.asked.clear();
  auto again = Start();
  ASSERT_EQ(server.open.size(), 1u);
  EXPECT_EQ(server.open.front().tag, "\"t-file_list.json\"");
}

TEST_F(CacheRefreshTest, NoListEndsTheRefreshAndTouchesNothing) {
  auto refresh = Start();
  server.Answer(std::nullopt);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(progress.empty());
  EXPECT_FALSE(folders.data.Exists("file_list.json"));
  EXPECT_FALSE(folders.data.Exists(FileTags::FileName));
}

TEST_F(CacheRefreshTest, AnAnswerAfterTheRefreshIsDroppedIsIgnored) {
  auto refresh = Start();
  server.Answer(R"(["a.json"])");
  ASSERT_EQ(server.open.size(), 1u);
  refresh.reset();
  server.Answer(R"({"a": 1})");
  EXPECT_FALSE(folders.data.Exists("a.json"));
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(progress.size(), 1u);
}

}  // namespace
