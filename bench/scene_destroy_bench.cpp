// Destroying N objects must cost N times one, not N squared: a big level's load and a scene
// switch tear down tens of thousands of objects. Three shapes of it, each over N from 1,000
// to 32,000, with the fitted complexity: N roots destroyed one by one (as items leave the
// live window), one parent with N children destroyed at once, and a scene of N roots
// unloaded. Only the destroying is timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/scene.h"

namespace {

struct Part : eng::Component {};
struct Other : eng::Component {};

// An item's worth of object: a root with two components and a child with one.
eng::SceneObject& Item(eng::Scene& scene, eng::SceneObject* parent) {
  eng::SceneObject& o = scene.CreateObject("item", parent);
  o.AddComponent<Part>();
  o.AddComponent<Other>();
  scene.CreateObject("child", &o).AddComponent<Part>();
  return o;
}

void BM_DestroyRootsOneByOne(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<eng::Scene>("bench");
    std::vector<eng::SceneObject*> items;
    for (int i = 0; i < n; ++i) items.push_back(&Item(*scene, nullptr));
    scene->FindAll<Part>();  // a kind list to keep up to date, as the frame has
    state.ResumeTiming();
    for (eng::SceneObject* o : items) scene->DestroyImmediate(*o);
    scene->FlushDestroys();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

void BM_DestroyParentOfMany(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<eng::Scene>("bench");
    eng::SceneObject& parent = scene->CreateObject("parent");
    for (int i = 0; i < n; ++i) Item(*scene, &parent);
    state.ResumeTiming();
    scene->DestroyImmediate(parent);
    scene->FlushDestroys();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

void BM_UnloadScene(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<eng::Scene>("bench");
    for (int i = 0; i < n; ++i) Item(*scene, nullptr);
    state.ResumeTiming();
    scene->Unload();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_DestroyRootsOneByOne)
    ->RangeMultiplier(4)
    ->Range(1000, 32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_DestroyParentOfMany)
    ->RangeMultiplier(4)
    ->Range(1000, 32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_UnloadScene)
    ->RangeMultiplier(4)
    ->Range(1000, 32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_MAIN();
