// Whole rounds won by the autoplay driver: the longest shipped stage ridden to the stop and
// the boss thrown to death, on a fixed 60 fps step as fast as the machine runs, with every
// system a headless run of the program adds (AddSystems, null backends). One iteration is
// one round, from the scene's load to the game's end. Frames per second are counted over
// the whole round and over its two parts, in the same run; the peak resident memory is the
// process's.
// Goals: 20,000 frames a second over the whole round, fight included; under 64 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/backends.h"
#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/platform/folders.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/player_mover.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage_manager.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Lives across the rounds and counts their ends.
class Outcome : public eng::Component {
public:
  int won = 0, lost = 0;
};

void BM_WonRound(benchmark::State& state) {
  eng::log::SetStderrEnabled(false);
  testsupport::ShippedFolders folders;
  ConfDB::Reset();
  ConfDB::LoadConfigsAndSave();
  std::string stage = testsupport::LongestShippedStage();

  eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
  AddSystems(engine, OpenBackends(true), true);
  RegisterScenes(engine);
  G::isEditMode = false;
  G::stageFileName = stage;
  engine.Boot("a_game");
  eng::SceneObject& keeper = engine.scene().CreateObject("outcome");
  engine.scene().DontDestroyOnLoad(keeper);
  Outcome& outcome = keeper.AddComponent<Outcome>();
  BroadCastMessage::Eve().OnGameOver.AddListener(
      &outcome, [&outcome](bool win) { ++(win ? outcome.won : outcome.lost); });

  using Clock = std::chrono::steady_clock;
  long long frames = 0, rideFrames = 0, rounds = 0, unfinished = 0;
  double seconds = 0, rideSeconds = 0;
  // A round no longer than ten minutes of game time.
  const long long maxFrames = 60 * 600;
  for (auto _ : state) {
    int ends = outcome.won + outcome.lost;
    long long n = 0;
    auto t0 = Clock::now();
    auto stop = t0;
    bool riding = true;
    while (outcome.won + outcome.lost == ends && n < maxFrames) {
      engine.RunFrame();
      ++n;
      if (riding) {
        GameContext* ctx = GameContext::Instance;
        auto* mover = ctx ? dynamic_cast<PlayerMover*>(ctx->PlayerModel.Get()) : nullptr;
        if (mover && mover->isFrozen()) {
          riding = false;
          stop = Clock::now();
          rideFrames += n;
        }
      }
    }
    auto t1 = Clock::now();
    seconds += std::chrono::duration<double>(t1 - t0).count();
    if (!riding) rideSeconds += std::chrono::duration<double>(stop - t0).count();
    frames += n;
    ++rounds;
    unfinished += outcome.won + outcome.lost == ends;
    // The next round, as a player pressing "again" would start it.
    engine.scenes().Load("a_game");
    engine.RunFrame();
  }
  long long fightFrames = frames - rideFrames;
  double fightSeconds = seconds - rideSeconds;
  state.counters["frames_per_s"] = seconds > 0 ? double(frames) / seconds : 0;
  state.counters["ride_per_s"] = rideSeconds > 0 ? double(rideFrames) / rideSeconds : 0;
  state.counters["fight_per_s"] = fightSeconds > 0 ? double(fightFrames) / fightSeconds : 0;
  // What a fight frame costs next to a riding one.
  state.counters["fight_vs_ride"] =
      fightSeconds > 0 && rideSeconds > 0 && fightFrames > 0
          ? (fightSeconds / double(fightFrames)) / (rideSeconds / double(rideFrames))
          : 0;
  state.counters["round_frames"] = rounds > 0 ? double(frames) / double(rounds) : 0;
  state.counters["fight_frames"] = rounds > 0 ? double(fightFrames) / double(rounds) : 0;
  state.counters["won"] = double(outcome.won);
  state.counters["lost"] = double(outcome.lost);
  state.counters["unfinished"] = double(unfinished);
  state.counters["peak_rss_MB"] = double(PeakRssKb()) / 1024.0;
  state.SetLabel(stage);
  G::stageFileName.clear();
}

}  // namespace

BENCHMARK(BM_WonRound)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
