// Undo and redo in a 20,000-item level: a step costs its own changes, not the level. Beside
// them, one whole-level export, which is what a snapshot per step would cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "src/config/conf_db.h"
#include "src/editor/edit_history.h"
#include "src/stage/stage_manager.h"

namespace {

std::shared_ptr<Stage> BigStage() {
  eng::log::SetStderrEnabled(false);
  ConfDB::item.clear();
  for (const char* id : {"coin", "box"}) {
    ItemInfo i;
    i.id = id;
    i.prefab = id == std::string("coin") ? "COIN" : "BOX_SMALL";
    i.item_type = id == std::string("coin") ? "COIN" : "BLOCK";
    i.tkit = "simp";
    ConfDB::item.Add(id, i);
  }
  eng::Json j = eng::Json::parse(R"({"ver": 1, "sid": 900, "objects": {}})");
  for (int i = 0; i < 20000; ++i)
    j["objects"][i % 4 == 3 ? "box" : "coin"].push_back({(i % 5) - 2, i * 1.0235});
  return StageManager::__parser(std::move(j), "big.json");
}

// Place one item, close the step, undo it, redo it, undo again (the level stays as it was).
void BM_PlaceUndoRedo(benchmark::State& state) {
  auto stage = BigStage();
  EditHistory history(*stage);
  for (auto _ : state) {
    stage->AddItem("coin", eng::Json::array({3, 10000.5}));
    history.Commit();
    history.Undo();
    history.Redo();
    history.Undo();
  }
}
BENCHMARK(BM_PlaceUndoRedo)->Unit(benchmark::kMicrosecond);

// Clear a full section (about 20 items), undo the clear.
void BM_ClearSectionUndo(benchmark::State& state) {
  auto stage = BigStage();
  EditHistory history(*stage);
  for (auto _ : state) {
    stage->ClearSection({0, 0, 10000});
    history.Commit();
    history.Undo();
  }
}
BENCHMARK(BM_ClearSectionUndo)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelExport(benchmark::State& state) {
  auto stage = BigStage();
  for (auto _ : state) benchmark::DoNotOptimize(stage->Export());
}
BENCHMARK(BM_WholeLevelExport)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
