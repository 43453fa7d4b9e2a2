// A whole round of the longest shipped stage, steered by the autoplay driver, on a fixed
// 60 fps step as fast as the machine runs: simulated frames per wall-clock second, and the
// process's peak resident memory. Goals: 20,000 frames per second, under 64 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/folders.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage.h"
#include "src/stage/stage_manager.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string PackageDir() {
  const char* p = std::getenv("MONOWHEEL_PACKAGE_DIR");
  return p ? p : MONOWHEEL_BUILD_DIR "/bin/package";
}

// The level file with the farthest finish line (read from the data folder).
std::string LongestStage() {
  std::string best;
  float bestDist = 0;
  for (auto& e : fs::directory_iterator(PackageDir())) {
    std::string n = e.path().filename().string();
    if (n.size() < 6 || n.substr(n.size() - 5) != ".json" || !std::isdigit(n[0])) continue;
    auto st = StageManager::Create(n, nullptr);
    if (st && st->finishDist() > bestDist) {
      bestDist = st->finishDist();
      best = n;
    }
  }
  return best;
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_RoundAutoplay(benchmark::State& state) {
  eng::log::SetStderrEnabled(false);
  testsupport::TempDir data;
  for (auto& e : fs::directory_iterator(PackageDir()))
    if (e.is_regular_file())
      fs::copy_file(e.path(), data.path() + e.path().filename().string(),
                    fs::copy_options::overwrite_existing);
  std::string oldData = eng::Folders::DataDir(), oldPackage = eng::Folders::PackageDir();
  eng::Folders::SetDataDir(data.path());
  eng::Folders::SetPackageDir(PackageDir() + "/");
  ConfDB::Reset();
  ConfDB::LoadConfigsAndSave();
  std::string stage = LongestStage();

  eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
  engine.AddSystem<AutoplayDriver>();
  engine.AddSystem<eng::ui::EventSystem>();
  engine.AddSystem<eng::PhysicsWorld>();
  engine.AddSystem<eng::TweenSystem>();
  engine.AddSystem<eng::ParticleSimulation>();
  RegisterScenes(engine);
  G::isEditMode = false;
  G::stageFileName = stage;
  engine.Boot("a_game");

  long long frames = 0, rounds = 0, finished = 0, frozenFrames = 0;
  for (auto _ : state) {
    engine.RunFrame();
    ++frames;
    // A round ends frozen: stopped after the finish, or crashed. Half a second later the
    // next one starts, as a player pressing "again" would.
    GameContext* ctx = GameContext::Instance;
    auto* mover = ctx ? dynamic_cast<PlayerMover*>(ctx->PlayerModel.Get()) : nullptr;
    if (mover && mover->isFrozen() && ++frozenFrames > 30) {
      ++rounds;
      if (ctx->TripManager && ctx->TripManager->IsFinished()) ++finished;
      frozenFrames = 0;
      engine.scenes().Load("a_game");
    }
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = double(PeakRssKb()) / 1024.0;
  state.counters["rounds"] = double(rounds);
  state.counters["finished"] = double(finished);
  state.SetLabel(stage);
  G::stageFileName.clear();
  eng::Folders::SetDataDir(oldData);
  eng::Folders::SetPackageDir(oldPackage);
}

}  // namespace

BENCHMARK(BM_RoundAutoplay)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
