// One physics step (bodies and trigger contacts) over a road window of colliders: items
// spread along z, a player trigger moving through them. The sweep along z should keep the
// cost close to linear in the collider count.
#include <benchmark/benchmark.h>

#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

void BM_PhysicsStep(benchmark::State& state) {
  const int count = int(state.range(0));
  eng::Scene scene("bench");
  eng::PhysicsWorld world;
  for (int i = 0; i < count; ++i) {
    eng::SceneObject& o = scene.CreateObject("item");
    // Five across the road, a row every unit of z.
    o.transform().localPosition = {float(i % 5) - 2.0f, 0.5f, float(i / 5)};
    if (i % 3 == 0)
      o.AddComponent<eng::BoxCollider>().isTrigger = true;
    else
      o.AddComponent<eng::SphereCollider>().isTrigger = i % 2 == 0;
  }
  eng::SceneObject& player = scene.CreateObject("player");
  player.AddComponent<eng::CapsuleCollider>().isTrigger = true;
  auto& body = player.AddComponent<eng::Rigidbody>();
  body.useGravity = false;
  body.velocity = {0, 0, 10};
  for (auto _ : state) {
    world.Step(scene, 1.0f / 60);
    benchmark::DoNotOptimize(world.touchingCount());
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_PhysicsStep)->RangeMultiplier(4)->Range(64, 4096)->Complexity();

}  // namespace

BENCHMARK_MAIN();
