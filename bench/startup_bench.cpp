// Start-up with 40 config and level files and the UI atlas served by a loopback server: the
// TCP connections the refresh opens (goal: 1) and the time from launch to "a_start", against
// reading the same 40 files from the data folder alone, with the atlas decoded or not. Both are
// measured in the same iteration, so the ratio compares like with like on a noisy machine.
//
// And the refresh alone of the shipped file list from the real file port on loopback: a
// first one into an empty data folder, then a start with nothing new (goals: under 5 ms,
// no file body sent; the first under 3 times that), each as a new process would make it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "engine/platform/http.h"
#include "engine/platform/http/http_system.h"
#include "engine/ui/sprite_atlas.h"
#include "server/access_log.h"
#include "server/file_serving.h"
#include "server/http_front.h"
#include "src/config/files_tool.h"
#include "src/core/g.h"
#include "src/online/server_settings.h"
#include "src/online/xnet_client.h"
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
  // The UI atlas the build makes, which the loader's splash shows.
  for (const char* atlas : {"ui_atlas.png", "ui_atlas.json"}) {
    std::ifstream in(std::string(MONOWHEEL_BUILD_DIR) + "/bin/package/" + atlas, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    package.Write(atlas, ss.str());
  }
  return names;
}

// Argument: whether the UI atlas' pixels are decoded (1: a run that draws; 0: headless, as
// the program sets it when it has no renderer).
void BM_StartupFromLoopbackServer(benchmark::State& state) {
  eng::log::SetStderrEnabled(false);
  eng::SpriteAtlas::SetDecodePixels(state.range(0) != 0);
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
    // Each launch is a new process: no connection kept from the previous one, no atlas read.
    eng::http::CloseBlockingConnection();
    eng::ClearSpriteAtlasCache();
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
  eng::SpriteAtlas::SetDecodePixels(true);
  state.counters["files"] = FileCount;
  state.counters["tcp_connections"] = double(connections) / iterations;
  state.counters["startup_ms"] = startupSec / iterations * 1e3;
  state.counters["local_read_ms"] = readSec / iterations * 1e3;
  state.counters["startup_over_local_read"] = readSec > 0 ? startupSec / readSec : 0;
}

// The server's file port, in this process, on a loopback port: what it answers is counted.
class LoopbackFilePort {
public:
  explicit LoopbackFilePort(const std::string& content)
      : files_(content),
        nullFd_(::open("/dev/null", O_WRONLY)),
        log_(nullFd_),
        front_(1, {}, log_) {
    port_ = front_.Listen({boost::asio::ip::make_address("127.0.0.1"), 0}, "file",
                          [this](const srv::RequestView& r) {
                            srv::Reply reply = files_.Handle(r);
                            bodyBytes += reply.body.size();
                            if (reply.status == 304) ++notModified;
                            return reply;
                          },
                          {16 * 1024, nullptr});
    thread_ = std::thread([this] { front_.Run(); });
  }
  ~LoopbackFilePort() {
    front_.Stop(std::chrono::seconds(1));
    thread_.join();
    ::close(nullFd_);
  }
  uint16_t port() const { return port_; }

  std::atomic<size_t> bodyBytes{0};
  std::atomic<int> notModified{0};

private:
  srv::FileServer files_;
  int nullFd_;
  srv::AccessLog log_;
  srv::HttpFront front_;
  uint16_t port_ = 0;
  std::thread thread_;
};

void BM_RefreshShippedFiles(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  eng::log::SetStderrEnabled(false);
  const std::string prefix = std::to_string(GSV::APP_VER);
  testsupport::TempDir content;
  int files = 0;
  for (const auto& name : eng::Json::parse(ReadShipped("file_list.json"))) {
    content.Write(prefix + "/" + name.get<std::string>(), ReadShipped(name));
    ++files;
  }
  content.Write(prefix + "/file_list.json", ReadShipped("file_list.json"));
  LoopbackFilePort port(content.path());
  std::string oldHost = ServerSettings::host;
  int oldPort = ServerSettings::filePort;
  ServerSettings::host = "127.0.0.1";
  ServerSettings::filePort = port.port();

  double firstSec = 0, unchangedSec = 0;
  size_t firstBytes = 0, unchangedBytes = 0;
  int unchangedNotModified = 0;
  for (auto _ : state) {
    testsupport::TempDir data;
    eng::Folders::SetDataDir(data.path());
    auto refresh = [&] {
      // Each start is a new process: no connection kept from the one before.
      eng::http::CloseBlockingConnection();
      size_t bytes = port.bodyBytes;
      auto t0 = Clock::now();
      FilesTool::DownloadNewCache(prefix, XNetClient::FetchFile);
      return std::make_pair(std::chrono::duration<double>(Clock::now() - t0).count(),
                            port.bodyBytes - bytes);
    };
    auto [first, firstMoved] = refresh();
    int before = port.notModified;
    auto [unchanged, unchangedMoved] = refresh();
    firstSec += first;
    unchangedSec += unchanged;
    firstBytes += firstMoved;
    unchangedBytes += unchangedMoved;
    unchangedNotModified += port.notModified - before;
    state.SetIterationTime(unchanged);
  }
  ServerSettings::host = oldHost;
  ServerSettings::filePort = oldPort;
  auto n = static_cast<double>(state.iterations());
  state.counters["files"] = files + 1;
  state.counters["first_ms"] = firstSec / n * 1e3;
  state.counters["unchanged_ms"] = unchangedSec / n * 1e3;
  state.counters["first_over_unchanged"] = unchangedSec > 0 ? firstSec / unchangedSec : 0;
  state.counters["first_body_bytes"] = static_cast<double>(firstBytes) / n;
  state.counters["unchanged_body_bytes"] = static_cast<double>(unchangedBytes) / n;
  state.counters["unchanged_304s"] = unchangedNotModified / n;
}

}  // namespace

BENCHMARK(BM_RefreshShippedFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

BENCHMARK(BM_StartupFromLoopbackServer)
    ->ArgName("decode_atlas")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
