// Two servers sharing one PostgreSQL database, as behind a load balancer: what one stores the
// other answers, the rate limits are counted once for both, and killing one loses nothing it
// answered while the other goes on serving.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server_harness.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace srvtest;

std::string Envelope(const std::string& cmd, Json param, int64_t uid = 0) {
  return Json{{"cmd", cmd}, {"param", std::move(param)}, {"uid", uid}, {"app_ver", 550}}.dump();
}

RawReply Send(const ServerProcess& server, const std::string& cmd, Json param, int64_t uid = 0,
              const std::string& token = "") {
  return Get(server.commandPort(), CommandTarget(Envelope(cmd, std::move(param), uid)),
             token.empty() ? "" : "Bearer " + token);
}

Json SendOk(const ServerProcess& server, const std::string& cmd, Json param, int64_t uid = 0,
            const std::string& token = "") {
  RawReply r = Send(server, cmd, std::move(param), uid, token);
  EXPECT_EQ(r.status, 200) << cmd << ": " << r.body;
  return r.status == 200 ? Json::parse(r.body) : Json::object();
}

// Server A in one folder, B in another, both on A's database.
class TwoServers : public ::testing::Test {
protected:
  void Start(const std::vector<std::string>& flags = {}) {
    a = std::make_unique<ServerProcess>(dirA.path(), flags);
    b = std::make_unique<ServerProcess>(dirB.path(), flags, a->db());
  }
  void SetUp() override {
    if (!OnPostgres()) GTEST_SKIP() << "servers share a store only on PostgreSQL";
  }

  TempDir dirA, dirB;
  std::unique_ptr<ServerProcess> a, b;
};

TEST_F(TwoServers, APlayerAndTheSaveAreFoundThroughEither) {
  Start();
  ASSERT_EQ(a->db(), b->db());
  Json reg = SendOk(*a, "REGISTER", {{"name", "Ann"}, {"google_id", "g-ann"}});
  int64_t id = reg["user_id"];
  std::string token = reg["token"];
  EXPECT_EQ(SendOk(*b, "GET_USER", {{"google_id", "g-ann"}})["user_id"], id);

  // The token made by A is proven by B, and the save stored through B is A's answer.
  Json save5 = {{"ver", 5}, {"coins", 120}, {"player_name", "Ann"}};
  EXPECT_EQ(SendOk(*b, "UPLOAD_USER_STAT", {{"save_ver", 5}, {"save", save5}}, id, token)["stored"],
            true);
  EXPECT_EQ(SendOk(*a, "DOWNLOAD_SAVE", {{"save_version", -1}}, id, token)["save_file"], save5);
  // The version rule holds across servers: an older save through A leaves B's in place.
  EXPECT_EQ(SendOk(*a, "UPLOAD_USER_STAT", {{"save_ver", 3}, {"save", {{"ver", 3}}}}, id,
                   token)["stored"],
            false);
  EXPECT_EQ(SendOk(*b, "DOWNLOAD_SAVE", {{"save_version", 4}}, id, token)["save_file"], save5);
  // A wrong token is refused by the server that did not make the right one, too.
  EXPECT_EQ(Send(*b, "DOWNLOAD_SAVE", {{"save_version", -1}}, id, std::string(64, '0')).status,
            403);
}

TEST_F(TwoServers, RateLimitsAreCountedOnceForBoth) {
  Start({"--rate-burst", "4", "--rate-per-minute", "1"});
  std::vector<int> statuses;
  for (int i = 0; i < 8; ++i) {
    const ServerProcess& server = i % 2 == 0 ? *a : *b;
    statuses.push_back(
        Send(server, "REGISTER", {{"name", "n"}, {"google_id", "g" + std::to_string(i)}}).status);
  }
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 429, 429, 429, 429}));
  EXPECT_EQ(CountRows(a->db(), "players"), 4);
}

TEST_F(TwoServers, UploadQuotasAreCountedOnceForBoth) {
  Json level = {{"sid", 7}, {"objects", {{"coin_a", {{0, 1}, {2, 3}}}}}};
  const auto bytes = static_cast<int64_t>(level.dump().size());
  Start({"--address-upload-bytes", std::to_string(3 * bytes)});
  std::vector<int> statuses;
  for (int i = 0; i < 6; ++i) {
    RawReply r =
        Send(i % 2 == 0 ? *a : *b, "UPLOAD_MAP", {{"map_id", 7}, {"ver", i + 1}, {"data", level}});
    statuses.push_back(r.status);
    if (r.status == 429) {
      EXPECT_NE(r.body.find("address"), std::string::npos) << r.body;
    }
  }
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429, 429}));
  EXPECT_EQ(CountRows(b->db(), "maps"), 3);
}

TEST_F(TwoServers, KillingOneLosesNoAnsweredUploadAndTheOtherServesOn) {
  Start({"--rate-burst", "100000"});
  struct Answered {
    int mapId;
    int64_t row;
  };
  std::mutex mu;
  std::vector<Answered> answered;
  std::atomic<int> answeredByB{0};
  std::vector<std::string> failuresOfB;
  std::atomic<bool> killed{false}, stop{false};
  std::atomic<int> next{1};
  auto upload = [&](const ServerProcess& server) {
    int mapId = next++;
    RawReply r;
    try {
      r = Get(server.commandPort(), SmallUploadTarget(mapId));
    } catch (const std::exception& e) {
      r.body = e.what();
    }
    std::lock_guard lock(mu);
    if (r.status == 200) {
      answered.push_back({mapId, Json::parse(r.body)["id"].get<int64_t>()});
      if (&server == b.get()) ++answeredByB;
    } else if (&server == b.get()) {
      failuresOfB.push_back(std::to_string(r.status) + " " + r.body);
    }
  };
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&, t] {
      // Each sender alternates between the servers, and keeps to B once A is gone (another
      // test's server may soon listen on A's port).
      for (int i = t; !stop; ++i) upload(i % 2 == 0 && !killed ? *a : *b);
    });
  }
  auto waitFor = [&](auto done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  };
  auto count = [&] {
    std::lock_guard lock(mu);
    return answered.size();
  };
  // A server that answers nothing must fail the test, not hang it.
  bool burst = waitFor([&] { return count() >= 60; });
  EXPECT_EQ(a->Signal(SIGKILL), 128 + SIGKILL);
  killed = true;
  int byBAtKill = answeredByB;
  int byAAtKill = static_cast<int>(count()) - byBAtKill;
  bool servedOn = waitFor([&] { return answeredByB >= byBAtKill + 40; });
  stop = true;
  for (auto& t : senders) t.join();
  ASSERT_TRUE(burst) << "the servers answered " << count() << " uploads";
  EXPECT_GT(byAAtKill, 0);
  EXPECT_TRUE(servedOn) << "B answered " << answeredByB - byBAtKill << " uploads after the kill";
  EXPECT_TRUE(failuresOfB.empty())
      << failuresOfB.size() << " failed, first: " << failuresOfB.front();

  std::map<int64_t, std::string> rows;
  for (auto& row : Query(b->db(), "SELECT id, map_id FROM maps")) rows[std::stoll(row[0])] = row[1];
  for (const Answered& up : answered) {
    ASSERT_TRUE(rows.count(up.row)) << "answered upload " << up.row << " is lost";
    EXPECT_EQ(rows[up.row], std::to_string(up.mapId));
  }
  EXPECT_EQ(SendOk(*b, "GET_USER", {{"google_id", "g"}})["user_id"], 0);
  EXPECT_EQ(IntegrityCheck(b->db()), "ok");
}

}  // namespace
