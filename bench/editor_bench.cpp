// The level editor on a long level: a 20,000-item level generated here (coins in groups,
// blocks, barrels, sliding posts, lasers and walking balls spread along the whole road),
// opened in the editor scene with the cursor where the live window is widest (600 sections),
// and the editor's frames headless while the route check works on it, restarted as soon as
// it ends so that every frame measured carries its slice. The round's riding frame on the
// longest shipped stage is measured in the same run, for the ratio beside the editor's.
//
// Goals: open under 1 s; engine CPU per editor frame under 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/backends.h"
#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/editor/ed_core.h"
#include "src/editor/ed_route_check.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/player_mover.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage.h"
#include "src/stage/stage_user_manager.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

namespace {

constexpr int Items = 20000;
// Section 200: the window reaches 199 sections back and 399 ahead.
constexpr float CursorZ = 4000;

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A stretch of road every 10 units from z 20 on: a group of coins in a lane, a block or a
// barrel on the other side, and now and then a sliding post, a laser across half the road
// or a walking ball, filled up with coins to the item count.
eng::Json GeneratedLevel() {
  eng::Json level = eng::Json::object();
  level["ver"] = 1;
  level["sid"] = 900;
  level["bossInfo"] = {{"hp", 0.3},
                       {"brona", eng::Json::array({{{"mtype", "brona_plate_narrow"}}})}};
  eng::Json& o = level["objects"];
  int count = 0;
  auto add = [&](const char* id, eng::Json data) {
    o[id].push_back(std::move(data));
    ++count;
  };
  for (int k = 0; count < Items; ++k) {
    double z = 20 + 10.0 * (k % 2000);
    double lane = double(k % 3) * 2 - 2;
    if (k < 2000) {
      for (int c = 0; c < 5; ++c) add("coin", {lane, z + c});
      add(k % 2 ? "box_small" : "barrel_red", {-lane == 0 ? 2.5 : -lane, z + 6});
      if (k % 7 == 3)
        add("hmover", {0, z + 8, 2});
      else if (k % 7 == 5)
        add("lazer", {-3, z + 8.5, 2.5, 0});
      else if (k % 7 == 1)
        add("walk_ball", {2.5, z + 7, 0, 2, 1});
      else
        add("box_long", {lane, z + 9});
    } else {
      add("coin", {lane * 0.5, z + 0.5});
    }
  }
  return level;
}

// The engine of the program, headless, with the shipped files and every system a run adds.
struct Program {
  explicit Program(bool autoplay) : engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0)) {
    eng::log::SetStderrEnabled(false);
    ConfDB::Reset();
    ConfDB::LoadConfigsAndSave();
    AddSystems(engine, OpenBackends(true), autoplay);
    RegisterScenes(engine);
  }
  testsupport::ShippedFolders folders;
  eng::Engine engine;
};

// The round's mean riding frame, for the ratio; measured by the first benchmark.
double roundFrameUs = 0;

void BM_RoundFrame(benchmark::State& state) {
  Program p(true);
  G::isEditMode = false;
  G::stageFileName = testsupport::LongestShippedStage();
  p.engine.Boot("a_game");
  double us = 0;
  long long riding = 0;
  for (auto _ : state) {
    GameContext* ctx = GameContext::Instance;
    auto* mover = ctx ? dynamic_cast<PlayerMover*>(ctx->PlayerModel.Get()) : nullptr;
    bool rides = G::isRoundStarted && mover && !mover->isFrozen() && mover->mul > 0;
    auto t0 = Clock::now();
    p.engine.RunFrame();
    if (rides) {
      us += MsSince(t0) * 1000;
      ++riding;
    }
    if (mover && mover->isFrozen()) p.engine.scenes().Load("a_game");
  }
  roundFrameUs = riding ? us / double(riding) : 0;
  state.counters["riding_us"] = roundFrameUs;
  G::stageFileName.clear();
}

// The editor scene on the slot that holds the generated level, its cursor saved where the
// live window is widest.
struct Editor {
  Editor() : program(false) {
    eng::Json level = GeneratedLevel();
    level["cursorPos"] = {{"x", 0}, {"y", 0}, {"z", CursorZ}};
    StageUserManager::currLevel = 0;
    program.folders.data.Write(StageUserManager::currStageFileName(), level.dump());
    G::isEditMode = true;
    G::isRoundStarted = false;
    program.engine.Boot("a_map_editor");
  }
  // The scene loaded again and its first frame run, in which the core opens the slot, the
  // window around the cursor comes alive and the route check starts.
  double Open() {
    auto t0 = Clock::now();
    program.engine.scenes().Load("a_map_editor");
    program.engine.RunFrame();  // the switch, at the frame's end
    program.engine.RunFrame();  // the parts start
    double ms = MsSince(t0);
    auto cores = program.engine.scene().FindAll<EdCore>();
    auto checks = program.engine.scene().FindAll<EdRouteCheck>();
    core = cores.empty() ? nullptr : cores.front();
    check = checks.empty() ? nullptr : checks.front();
    return ms;
  }
  size_t Live() const {
    size_t n = 0;
    if (core && core->currStage)
      for (const ItemHandlerPtr& h : core->currStage->instancedItemList()) n += h->go ? 1 : 0;
    return n;
  }
  Program program;
  EdCore* core = nullptr;
  EdRouteCheck* check = nullptr;
};

void BM_EditorOpen(benchmark::State& state) {
  Editor ed;
  double worst = 0;
  for (auto _ : state) {
    double ms = ed.Open();
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["worst_ms"] = worst;
  state.counters["live_items"] = double(ed.Live());
  if (!ed.core || !ed.core->currStage) state.SkipWithError("the editor opened no level");
}

void BM_EditorFrame(benchmark::State& state) {
  Editor ed;
  ed.Open();
  if (!ed.core || !ed.core->currStage || !ed.check) {
    state.SkipWithError("the editor opened no level or has no route check");
    return;
  }
  // The frame with the check at rest, for what the check adds.
  while (ed.check->state() == EdRouteCheck::State::Checking) ed.program.engine.RunFrame();
  double idle = 0;
  constexpr int IdleFrames = 120;
  for (int i = 0; i < IdleFrames; ++i) {
    auto t0 = Clock::now();
    ed.program.engine.RunFrame();
    idle += MsSince(t0) / IdleFrames;
  }
  ed.check->LevelChanged();
  double total = 0, worst = 0, slice = 0;
  long long frames = 0, checks = 0, framesPerCheck = 0;
  float reached = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ed.program.engine.RunFrame();
    double ms = MsSince(t0);
    state.SetIterationTime(ms / 1000);
    total += ms;
    worst = std::max(worst, ms);
    ++frames;
    slice = std::max(slice, ed.check->longestSliceMs());
    if (ed.check->state() != EdRouteCheck::State::Checking) {
      ++checks;
      framesPerCheck = ed.check->slices();
      reached = ed.check->checkedZ();
      ed.check->LevelChanged();
    }
  }
  double mean = frames ? total / double(frames) : 0;
  state.counters["frame_ms"] = mean;
  state.counters["worst_ms"] = worst;
  state.counters["idle_ms"] = idle;
  state.counters["slice_max_ms"] = slice;
  state.counters["round_us"] = roundFrameUs;
  state.counters["x_round"] = roundFrameUs > 0 ? mean * 1000 / roundFrameUs : 0;
  state.counters["checks"] = double(checks);
  state.counters["frames_per_check"] = double(framesPerCheck);
  state.counters["check_reached_z"] = reached;
  state.counters["live_items"] = double(ed.Live());
}

}  // namespace

BENCHMARK(BM_RoundFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorOpen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
