// Start-up with 40 config and level files served by a loopback server: the TCP connections
// the refresh opens (goal: 1) and the time from launch to "a_start", against reading the
// same 40 files from the data folder alone. Both are measured in the same iteration, so
// the ratio compares like with like on a noisy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "engine/platform/http.h"
#include "engine/platform/http/http_system.h"
#include "src/config/files_tool.h"
#include "src/scenes/scenes.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace {

constexpr int FileCount = 40;

std::string ReadShipped(const std::string& name) {
  std::ifstream in(std::string(MONOWHEEL_SOURCE_DIR) + "/data/package/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The shipped config files plus level files up to 40, in the package and on the server.
std::vector<std::string> MakeFiles(const testsupport::TempDir& package,
                                   testsupport::HttpTestServer& server) {
  std::vector<std::string> names = {"game_props.json", "zonda_bot.json", "item_base.json",
                                    "ver.json",        "bundle.json",    "locale.json"};
  std::string level = ReadShipped("101.json");
  for (int id = 101; static_cast<int>(names.size()) < FileCount; ++id)
    names.push_back(std::to_string(id) + ".json");
  eng::Json list = eng::Json::array();
  for (const auto& n : names) {
    std::string text = n.find_first_not_of("0123456789") == n.find('.') ? level : ReadShipped(n);
    package.Write(n, text);
    server.Serve("/550/" + n, text);
    list.push_back(n);
  }
  package.Write("file_list.json", list.dump(3));
  server.Serve("/550/file_list.json", list.dump());
  return names;
}

void BM_StartupFromLoopbackServer(benchmark::State& state) {
  eng::log::SetStderrEnabled(false);
  testsupport::TempDir package;
  testsupport::HttpTestServer server;
  testsupport::ScopedServerSettings to(&server);
  std::vector<std::string> names = MakeFiles(package, server);
  eng::Folders::SetPackageDir(package.path());

  double startupSec = 0, readSec = 0;
  int connections = 0, iterations = 0;
  for (auto _ : state) {
    testsupport::TempDir data;
    eng::Folders::SetDataDir(data.path());
    testsupport::ResetGameStatics();
    // Each launch is a new process: no connection kept from the previous one.
    eng::http::CloseBlockingConnection();
    int before = server.connections();

    auto t0 = std::chrono::steady_clock::now();
    {
      eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60));
      engine.AddSystem<eng::HttpSystem>();
      RegisterScenes(engine);
      engine.Boot("a_loader");
      for (int f = 0; f < 10 && engine.scenes().activeName() != "a_start"; ++f) engine.RunFrame();
      if (engine.scenes().activeName() != "a_start")
        state.SkipWithError("start-up did not reach a_start");
    }
    auto t1 = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (const auto& n : names) bytes += FilesTool::LoadFile(n).size();
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bytes);

    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    startupSec += s;
    readSec += std::chrono::duration<double>(t2 - t1).count();
    connections += server.connections() - before;
    ++iterations;
  }
  testsupport::ResetGameStatics();
  state.counters["files"] = FileCount;
  state.counters["tcp_connections"] = double(connections) / iterations;
  state.counters["startup_ms"] = startupSec / iterations * 1e3;
  state.counters["local_read_ms"] = readSec / iterations * 1e3;
  state.counters["startup_over_local_read"] = readSec > 0 ? startupSec / readSec : 0;
}

}  // namespace

BENCHMARK(BM_StartupFromLoopbackServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
