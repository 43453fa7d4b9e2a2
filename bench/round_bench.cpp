// Whole rounds steered by the autoplay driver, on a fixed 60 fps step as fast as the machine
// runs, with every system a headless run of the program adds (AddSystems, null backends).
// Riding frames per second counts the frames of a round in motion only (not the loads
// between rounds, nor the stop after the line); the peak resident memory is the process's.
//
//   Shipped:  the longest shipped stage (115), as it is.
//   Long:     that stage laid end to end over the whole road (some 20,000 units): the
//             frame's cost must not grow with the stage's length.
//   Dense:    the long stage with two more coins for every item, three times the items per
//             unit of road (some 20,000 items).
// Goals: 60,000 riding frames per second on the shipped stage, 40,000 on the dense one, a
// dense frame at most 1.5 times a long one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/backends.h"
#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage.h"
#include "src/stage/stage_manager.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

eng::Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return eng::ParseJson(text.str());
}

// The stage's items repeated every `period` units of road while they fit, and with
// `extraCoins` coins more for every item, spread evenly over each copy's lanes.
eng::Json Tiled(const eng::Json& level, int extraCoins) {
  eng::Json out = level;
  eng::Json& objects = out["objects"];
  objects = eng::Json::object();
  double last = 0;
  size_t count = 0;
  for (const auto& [id, list] : level["objects"].items()) {
    count += list.size();
    for (const auto& d : list) last = std::max(last, d[1].get<double>());
  }
  const double period = last + 20, road = 20400;
  const size_t coins = count * size_t(extraCoins);
  for (double start = 0; start + last < road; start += period) {
    for (const auto& [id, list] : level["objects"].items())
      for (eng::Json d : list) {
        d[1] = d[1].get<double>() + start;
        objects[id].push_back(d);
      }
    for (size_t i = 0; i < coins; ++i) {
      double z = start + 20 + (double(i) + 0.5) * (last - 20) / double(coins);
      objects["coin"].push_back({double(int(i * 3 % 5) - 2), z});
    }
  }
  return out;
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

enum class Kind { Shipped, Long, Dense };

void BM_Round(benchmark::State& state, Kind kind) {
  eng::log::SetStderrEnabled(false);
  testsupport::ShippedFolders folders;
  ConfDB::Reset();
  ConfDB::LoadConfigsAndSave();
  std::string stage = testsupport::LongestShippedStage();
  if (kind != Kind::Shipped) {
    std::string name = (kind == Kind::Long ? "9" : "8") + stage;
    folders.data.Write(
        name,
        Tiled(ReadJson(testsupport::ShippedDir() + stage), kind == Kind::Dense ? 2 : 0).dump());
    stage = name;
  }

  eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
  AddSystems(engine, OpenBackends(true), true);
  RegisterScenes(engine);
  G::isEditMode = false;
  G::stageFileName = stage;
  engine.Boot("a_game");

  long long frames = 0, riding = 0, rounds = 0, finished = 0, frozenFrames = 0;
  double ridingSeconds = 0;
  size_t items = 0;
  for (auto _ : state) {
    GameContext* ctx = GameContext::Instance;
    auto* mover = ctx ? dynamic_cast<PlayerMover*>(ctx->PlayerModel.Get()) : nullptr;
    bool rides = G::isRoundStarted && mover && !mover->isFrozen() && mover->mul > 0;
    auto t0 = std::chrono::steady_clock::now();
    engine.RunFrame();
    if (rides) {
      ridingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      ++riding;
    }
    ++frames;
    if (ctx && ctx->CurrStage && !items)
      for (int i = 0; i * Stage::CHANK_SECTION_LEN < 20480; ++i)
        items += ctx->CurrStage->section(i).ItemList.size();
    // A round ends frozen: stopped after the finish, or crashed. Half a second later the
    // next one starts, as a player pressing "again" would.
    if (mover && mover->isFrozen() && ++frozenFrames > 30) {
      ++rounds;
      if (ctx->TripManager && ctx->TripManager->IsFinished()) ++finished;
      frozenFrames = 0;
      engine.scenes().Load("a_game");
    }
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["riding_per_s"] = ridingSeconds > 0 ? double(riding) / ridingSeconds : 0;
  state.counters["riding_us"] = riding > 0 ? ridingSeconds * 1e6 / double(riding) : 0;
  state.counters["peak_rss_MB"] = double(PeakRssKb()) / 1024.0;
  state.counters["rounds"] = double(rounds);
  state.counters["finished"] = double(finished);
  state.counters["items"] = double(items);
  state.SetLabel(stage);
  G::stageFileName.clear();
}

}  // namespace

BENCHMARK_CAPTURE(BM_Round, Shipped, Kind::Shipped)
    ->Iterations(200000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Round, Long, Kind::Long)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Round, Dense, Kind::Dense)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
