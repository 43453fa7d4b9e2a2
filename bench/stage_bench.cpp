// A stage of 20,000 items over the whole road: reading it (against a plain parse of the same
// text), reading it and grouping its coins as a round's start does, writing it back, and
// moving the live window in a round and in the editor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/stage/stage_group_manager.h"
#include "src/stage/stage_manager.h"

namespace {

class NullFactory : public IItemFactory {
public:
  IMapItem* Create(const ItemInfo&) override { return nullptr; }
};

ItemInfo Entry(const char* id, const char* prefab, const char* type, const char* tkit) {
  ItemInfo i;
  i.id = id;
  i.prefab = prefab;
  i.item_type = type;
  i.tkit = tkit;
  return i;
}

const std::string& BigLevel() {
  static const std::string text = [] {
    // The null factory makes no items: its one warning per id is expected here.
    eng::log::SetStderrEnabled(false);
    ConfDB::item.clear();
    ConfDB::item.Add("coin", Entry("coin", "COIN", "COIN", "simp"));
    ConfDB::item.Add("box", Entry("box", "BOX_SMALL", "BLOCK", "simp"));
    ConfDB::item.Add("lazer", Entry("lazer", "LAZER_RED", "BLOCK", "lazer_2p"));
    ConfDB::item.Add("ball", Entry("ball", "WALK_BALL_A", "BLOCK", "walk_ball"));
    eng::Json j = eng::Json::parse(
        R"({"ver": 1, "sid": 900, "bossInfo": {"hp": 0.5, "brona": []}, "objects": {}})");
    eng::Json& o = j["objects"];
    for (int i = 0; i < 20000; ++i) {
      double z = i * 1.0235;  // 0 .. 20470
      switch (i % 8) {
        case 6:
          o["box"].push_back({(i % 5) - 2, z});
          break;
        case 7:
          o[i % 16 == 7 ? "lazer" : "ball"].push_back({-3, z, 6, 0, 2});
          break;
        default:
          o["coin"].push_back({(i % 5) - 2, z});
          break;
      }
    }
    return j.dump();
  }();
  return text;
}

void BM_PlainParse(benchmark::State& state) {
  const std::string& text = BigLevel();
  for (auto _ : state) benchmark::DoNotOptimize(eng::Json::parse(text));
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

// What StageManager.Create does after reading the file: the same parse, then the stage.
void BM_StageCreate(benchmark::State& state) {
  const std::string& text = BigLevel();
  for (auto _ : state) {
    auto stage = StageManager::__parser(eng::ParseJson(text), "big.json");
    benchmark::DoNotOptimize(stage.get());
  }
}
BENCHMARK(BM_StageCreate)->Unit(benchmark::kMillisecond);

// A round's start: the stage from the file, then its coin groups. The same iteration also
// times a plain parse, so the ratio (goal: at most 1.5) compares like with like on a busy
// machine.
void BM_StageLoadGrouped(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& text = BigLevel();
  double parseSec = 0, loadSec = 0;
  int groups = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(eng::Json::parse(text));
    auto t1 = Clock::now();
    auto stage = StageManager::__parser(eng::ParseJson(text), "big.json");
    StageGroupManager manager;
    manager.GroupList(stage->RebuildCoinList());
    groups = manager.GroupCount();
    auto t2 = Clock::now();
    parseSec += std::chrono::duration<double>(t1 - t0).count();
    loadSec += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["groups"] = groups;
  state.counters["parse_ms"] = parseSec / n * 1e3;
  state.counters["grouped_load_ms"] = loadSec / n * 1e3;
  state.counters["grouped_over_parse"] = parseSec > 0 ? loadSec / parseSec : 0;
}
BENCHMARK(BM_StageLoadGrouped)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StageExport(benchmark::State& state) {
  auto stage = StageManager::__parser(eng::ParseJson(BigLevel()), "big.json");
  for (auto _ : state) benchmark::DoNotOptimize(stage->Export());
}
BENCHMARK(BM_StageExport)->Unit(benchmark::kMillisecond);

// Each call moves the viewer 20 units, so every call re-evaluates the window. The null
// factory keeps scene cost out: this is the stage's own bookkeeping.
void SetViewPointLoop(benchmark::State& state, bool round) {
  auto stage = StageManager::__parser(eng::ParseJson(BigLevel()), "big.json");
  NullFactory factory;
  stage->SetItemFactory(&factory);
  G::isRoundStarted = round;
  float z = 0;
  for (auto _ : state) {
    stage->SetViewPoint({0, 0, z});
    z = z >= 20000 ? 0 : z + 20;
  }
  G::isRoundStarted = false;
}
void BM_SetViewPointRound(benchmark::State& state) { SetViewPointLoop(state, true); }
void BM_SetViewPointEditor(benchmark::State& state) { SetViewPointLoop(state, false); }
BENCHMARK(BM_SetViewPointRound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetViewPointEditor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
