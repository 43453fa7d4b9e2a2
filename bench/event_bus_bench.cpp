// Cost of one fire of a bus channel against a plain loop over the same handlers.
//
// The channel holds 1,000 live and 1,000 destroyed owners, either interleaved or with the
// destroyed ones first (as after a scene switch: the old scene's subscriptions, then the new
// one's): the first fire after the deaths. The dead are dropped by the next change to the
// channel's subscriptions, not by a fire, so every iteration puts the same 2,000-entry
// channel back while the timer is paused, fires it (timed), then subscribes once more (the
// purge, timed apart). The plain loop over a std::vector of the 1,000 live handlers is
// timed in the same iterations, and the ratio of fire to loop is reported. The steady-state
// case fires a list already purged. Goal: a fire over the dead at most 3 times the loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "src/core/event/m_event_handler.h"
#include "src/core/event/payloads.h"

namespace {

constexpr int LiveOwners = 1000;
constexpr int DeadOwners = 1000;

struct Listener {
  int64_t* sink;
  void On(PlayerShot s) { *sink += s.isMissShot ? 1 : 2; }
};

using Clock = std::chrono::steady_clock;

struct BusFixture {
  eng::Engine engine{std::make_unique<eng::FixedStepClock>(1.0 / 60)};
  std::vector<Listener> listeners;
  std::vector<MEventHandler<PlayerShot>::Handler> plain;
  // Subscribed in order; half of the owners destroyed afterwards.
  MEventHandler<PlayerShot> full{"bench"};
  eng::ObjectRef spare;
  int64_t sink = 0;

  BusFixture(bool lambdas, bool interleaved) {
    engine.scenes().Register("bench", [](eng::Scene&) {});
    engine.Boot("bench");
    eng::Scene& scene = engine.scene();
    listeners.resize(LiveOwners + DeadOwners, Listener{&sink});
    std::vector<eng::SceneObject*> dead;
    for (int i = 0; i < LiveOwners + DeadOwners; ++i) {
      eng::SceneObject& owner = scene.CreateObject("owner");
      Listener* l = &listeners[i];
      MEventHandler<PlayerShot>::Handler h =
          lambdas ? MEventHandler<PlayerShot>::Handler([l](PlayerShot s) { l->On(s); })
                  : MEventHandler<PlayerShot>::Handler::Bind<&Listener::On>(*l);
      full.AddListener(eng::ObjectRef(&owner), h);
      if (interleaved ? i % 2 == 1 : i < DeadOwners)
        dead.push_back(&owner);
      else
        plain.push_back(h);
    }
    for (eng::SceneObject* o : dead) scene.DestroyImmediate(*o);
    spare = eng::ObjectRef(&scene.CreateObject("spare"));
  }
};

void Fire(benchmark::State& state, bool lambdas, bool interleaved) {
  BusFixture fx(lambdas, interleaved);
  MEventHandler<PlayerShot> channel("bench");
  double fireNs = 0, plainNs = 0, purgeNs = 0;
  PlayerShot shot{true, false};
  Listener extra{&fx.sink};
  auto extraHandler = MEventHandler<PlayerShot>::Handler::Bind<&Listener::On>(extra);
  for (auto _ : state) {
    state.PauseTiming();
    channel = fx.full;
    auto p0 = Clock::now();
    for (const auto& h : fx.plain) h(shot);
    plainNs += std::chrono::duration<double, std::nano>(Clock::now() - p0).count();
    benchmark::DoNotOptimize(fx.sink);
    state.ResumeTiming();

    auto f0 = Clock::now();
    channel.FireEvent(shot);
    auto f1 = Clock::now();
    channel.AddListener(fx.spare, extraHandler);
    auto f2 = Clock::now();
    fireNs += std::chrono::duration<double, std::nano>(f1 - f0).count();
    purgeNs += std::chrono::duration<double, std::nano>(f2 - f1).count();
    benchmark::DoNotOptimize(fx.sink);
  }
  if (channel.size() != size_t(LiveOwners) + 1) state.SkipWithError("purge went wrong");
  const double n = double(state.iterations());
  state.counters["ns_per_live_subscriber"] = fireNs / n / LiveOwners;
  state.counters["plain_ns_per_handler"] = plainNs / n / LiveOwners;
  state.counters["ratio_to_plain_loop"] = fireNs / plainNs;
  state.counters["purge_ns_per_entry"] = purgeNs / n / (LiveOwners + DeadOwners);
}

// Steady state: the destroyed owners were dropped by an earlier change.
void FireSteady(benchmark::State& state) {
  BusFixture fx(false, true);
  MEventHandler<PlayerShot> channel = fx.full;
  PlayerShot shot{false, false};
  channel.RemoveListener(fx.spare);  // a change: the dead go
  double fireNs = 0, plainNs = 0;
  for (auto _ : state) {
    auto f0 = Clock::now();
    channel.FireEvent(shot);
    auto f1 = Clock::now();
    for (const auto& h : fx.plain) h(shot);
    auto f2 = Clock::now();
    fireNs += std::chrono::duration<double, std::nano>(f1 - f0).count();
    plainNs += std::chrono::duration<double, std::nano>(f2 - f1).count();
    benchmark::DoNotOptimize(fx.sink);
  }
  if (channel.size() != size_t(LiveOwners)) state.SkipWithError("purge went wrong");
  const double n = double(state.iterations());
  state.counters["ns_per_live_subscriber"] = fireNs / n / LiveOwners;
  state.counters["ratio_to_plain_loop"] = fireNs / plainNs;
}

void BM_FireInterleavedDead_BoundMethods(benchmark::State& s) { Fire(s, false, true); }
void BM_FireInterleavedDead_Lambdas(benchmark::State& s) { Fire(s, true, true); }
void BM_FireDeadFirst_BoundMethods(benchmark::State& s) { Fire(s, false, false); }
void BM_FireSteadyState_BoundMethods(benchmark::State& s) { FireSteady(s); }

BENCHMARK(BM_FireInterleavedDead_BoundMethods);
BENCHMARK(BM_FireInterleavedDead_Lambdas);
BENCHMARK(BM_FireDeadFirst_BoundMethods);
BENCHMARK(BM_FireSteadyState_BoundMethods);

}  // namespace

BENCHMARK_MAIN();
