// One frame of 10,000 running progress tasks (half of them tied to an owner).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "src/core/m_task.h"

namespace {

constexpr int Tasks = 10000;

void BM_AdvanceProgressTasksOneFrame(benchmark::State& state) {
  eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60));
  engine.scenes().Register("bench", [](eng::Scene&) {});
  engine.Boot("bench");
  eng::ObjectRef owner(&engine.scene().CreateObject("owner"));
  double sum = 0;
  // Long enough that none ends while the benchmark runs.
  for (int i = 0; i < Tasks; ++i) {
    auto action = [&sum](float f) { sum += f; };
    if (i % 2)
      MTask::Run(owner, 0, 1e7f, action, [] {});
    else
      MTask::Run(0, 1e7f, action, [] {});
  }
  for (auto _ : state) {
    engine.RunFrame();
    benchmark::DoNotOptimize(sum);
  }
  if (engine.scheduler().size() != size_t(Tasks)) state.SkipWithError("tasks ended early");
  state.counters["ns_per_task"] = benchmark::Counter(
      double(Tasks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AdvanceProgressTasksOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
