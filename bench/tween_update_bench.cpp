// A frame of the tween system: many value tweens and sequences advancing together.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/anim/tweens.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  eng::TweenSystem sys;
  std::vector<float> values(size_t(count), 0.0f);
  for (int i = 0; i < count; ++i) {
    // Each tween keeps this raw pointer, so the vector gets its full size up front: growing it
    // later would move the floats.
    float* v = &values[size_t(i)];
    eng::Tween t = eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, 2);
    // One tween in four runs inside a sequence: 64 tweens give 16 sequences and 48 loose tweens.
    if (i % 4 == 0)
      eng::Tweens::NewSequence().AppendInterval(0.5f).Append(t).SetLoops(-1, eng::LoopType::Yoyo);
    else
      t.SetLoops(-1, eng::LoopType::Yoyo);
  }
  long long frame = 1;
  for (auto _ : state) {
    sys.Update(1.0f / 60, 1.0f / 60, ++frame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetComplexityN(count);
}
// Runs 64, 256, 1024 and 4096 tweens.
BENCHMARK(BM_TweenFrame)->RangeMultiplier(4)->Range(64, 4096)->Complexity();

}  // namespace

BENCHMARK_MAIN();
