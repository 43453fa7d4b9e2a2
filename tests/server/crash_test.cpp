// A server killed outright loses no upload it has answered.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server_harness.h"

namespace {

using namespace srvtest;
using Json = nlohmann::ordered_json;

TEST(Crash, EveryAnsweredUploadSurvivesSigkill) {
  TempDir dir;
  auto server = std::make_unique<ServerProcess>(dir.path(),
                                                std::vector<std::string>{"--rate-burst", "100000"});
  uint16_t port = server->commandPort();

  std::mutex mu;
  std::vector<std::pair<int, int64_t>> answered;  // map id sent, row id answered
  std::atomic<bool> stop{false};
  std::atomic<int> next{1};
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&] {
      while (!stop) {
        int mapId = next++;
        RawReply r;
        try {
          r = Get(port, SmallUploadTarget(mapId));
        } catch (const std::exception&) {
          continue;  // the server is gone; the loop ends with stop
        }
        if (r.status != 200) continue;
        std::lock_guard lock(mu);
        answered.emplace_back(mapId, Json::parse(r.body)["id"].get<int64_t>());
      }
    });
  }
  // Kill it in the middle of the burst, with requests still coming. A server that answers
  // nothing must fail the test, not hang it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mu);
      if (answered.size() >= 40) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(server->Signal(SIGKILL), 128 + SIGKILL);
  stop = true;
  for (auto& t : senders) t.join();
  server.reset();

  ServerProcess restarted(dir.path());
  EXPECT_EQ(IntegrityCheck(restarted.db()), "ok");
  std::map<int64_t, std::string> rows;
  for (auto& row : Query(restarted.db(), "SELECT id, map_id FROM maps"))
    rows[std::stoll(row[0])] = row[1];
  ASSERT_GE(answered.size(), 40u);
  for (auto [mapId, rowId] : answered) {
    ASSERT_TRUE(rows.count(rowId)) << "answered upload " << rowId << " is lost";
    EXPECT_EQ(rows[rowId], std::to_string(mapId));
  }
  // The restarted server goes on storing.
  Json env = {{"cmd", "UPLOAD_MAP"},
              {"param", {{"map_id", 1}, {"ver", 2}, {"data", {{"objects", Json::object()}}}}},
              {"uid", 0},
              {"app_ver", 550}};
  EXPECT_EQ(Get(restarted.commandPort(), CommandTarget(env.dump())).status, 200);
}

}  // namespace
