#pragma once
// A loopback game server for the client tests, with the game's statics fresh and the
// data folder in a temp folder.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/http.h"
#include "src/online/net_cmd.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

struct OnlineTest : ::testing::Test {
  testsupport::ScopedFolders folders;
  testsupport::HttpTestServer server;
  testsupport::ScopedServerSettings to{&server};
  eng::log::ScopedCapture log;

  OnlineTest() {
    testsupport::ResetGameStatics();
    NetCmd::Install();
  }
  ~OnlineTest() override {
    // Nothing may stay in flight into the next test.
    PumpUntil([] { return eng::http::PendingCount() == 0; });
    testsupport::ResetGameStatics();
  }

  // Drives the asynchronous requests as the frame loop does, until `done` or 5 s.
  static void PumpUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      eng::http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void PumpAll() {
    PumpUntil([] { return eng::http::PendingCount() == 0; });
  }

  // The decoded envelopes of the commands the server received.
  std::vector<eng::Json> Envelopes() const {
    std::vector<eng::Json> out;
    for (const auto& r : server.Received())
      if (r.path == "/") out.push_back(eng::Json::parse(r.QueryParam("data")));
    return out;
  }
};
