/*
 * Owns the engine's services and drives its systems through the phases of each frame. The newest
 * engine is installed as current for the static accessors of time, input and scenes, and its
 * destructor hands that role back to the one before. Run repeats RunFrame and Pace until it is
 * told to quit or reaches its frame limit. Systems stay sorted, so each phase is one plain walk
 * over the list.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <thread>

#include "engine/log/log.h"
#include "engine/log/safe_call.h"

namespace eng {
namespace {
Engine* gCurrent = nullptr;
}

// previous_ must take gCurrent before InstallAsCurrent overwrites it.
Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(gCurrent) {
  InstallAsCurrent();
  scenes_.onUnloading = [this](Scene& s) {
    for (auto& sys : systems_) sys->OnSceneUnloading(*this, s);
  };
  scenes_.onLoaded = [this](Scene& s) {
    for (auto& sys : systems_) sys->OnSceneLoaded(*this, s);
  };
}

Engine::~Engine() {
  // Tear the scene down while the systems still exist.
  scenes_.active().Unload();
  systems_.clear();
  // Engines nest, so they must be destroyed in the reverse order of their creation.
  if (previous_) {
    previous_->InstallAsCurrent();
  } else {
    gCurrent = nullptr;
    Time::Install(nullptr);
    Input::Install(nullptr);
    SceneManager::Install(nullptr);
  }
}

void Engine::InstallAsCurrent() {
  gCurrent = this;
  Time::Install(&time_);
  Input::Install(&input_);
  SceneManager::Install(&scenes_);
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine: create an eng::Engine before using the engine's services");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Insert(std::unique_ptr<EngineSystem> system) {
  SystemOrder order = system->order();
  // upper_bound lands after equal orders, which keeps systems of one order as they were added.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](SystemOrder o, const auto& s) { return o < s->order(); });
  systems_.insert(at, std::move(system));
  // Cached lookups include misses, which the new system might now answer.
  systemByKind_.clear();
}

bool Engine::Boot(const std::string& firstScene) { return scenes_.LoadNow(firstScene); }

void Engine::RunFrame() {
  scheduler_.BeginFrame();
  input_.BeginFrame();
  for (auto& s : systems_) s->OnPlatformEvents(*this);
  // Swapped out before the calls, so an event that injects another queues it for the next frame
  // instead of changing the list being walked.
  std::vector<std::function<void(Input&)>> injected;
  injected.swap(pendingInput_);
  for (auto& e : injected) e(input_);
  for (auto& s : systems_) s->OnInputReady(*this);
  clock_->Tick();
  time_.Advance(clock_->Now());
  Scene& sc = scene();
  sc.RunStarts();
  for (auto& s : systems_) s->OnPhysics(*this);
  for (auto& s : systems_) s->OnAudio(*this);
  scene().RunUpdates();
  scheduler_.RunFrame();
  for (auto& s : systems_) s->OnNetwork(*this);
  for (auto& s : systems_) s->OnTasks(*this);
  scene().RunLateUpdates();
  ++renderPasses_;
  for (auto& s : systems_) s->OnRender(*this);
  scene().FlushDestroys();
  scenes_.ApplyPending();
  for (auto& s : systems_) s->OnFrameEnd(*this);
}

// Injected input stays queued here until the next RunFrame.
void Engine::RunInterimFrame() {
  input_.BeginFrame();
  for (auto& s : systems_) s->OnPlatformEvents(*this);
  ++renderPasses_;
  for (auto& s : systems_) s->OnRender(*this);
}

void Engine::Run(long long maxFrames) {
  // Quit is looked at between frames only, so the frame that asks for it still finishes.
  for (long long n = 0; !quit_ && (maxFrames <= 0 || n < maxFrames); ++n) {
    double start = clock_->Now();
    RunFrame();
    Pace(start);
  }
}

// At 50 frames per second the budget is 20 ms, so a 12 ms frame sleeps for 8. An overlong frame
// does not sleep, and its excess isn't carried over.
void Engine::Pace(double frameStart) {
  if (clock_->IsFixed() || targetFrameRate_ <= 0) return;
  double budget = 1.0 / targetFrameRate_;
  double left = budget - (clock_->Now() - frameStart);
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void Engine::SendApplicationPause(bool paused) {
  // Each component has its own SafeCall, so one that throws doesn't keep the rest from being told.
  scene().ForEachActive([&](Component& c) {
    SafeCall("Engine.OnApplicationPause '" + c.sceneObject().name + "'",
             [&] { c.OnApplicationPause(paused); });
  });
}

}  // namespace eng
