#pragma once
// The engine: clocks, the current scene, the systems and the frame, in this order:
//   platform events; clocks advance; Start of new components; physics and trigger
//   contacts; audio; Update; timed tasks; network; tweens and particles; LateUpdate;
//   render; end of frame (pending destroys, then a pending scene switch).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/scheduler.h"
#include "engine/input/input.h"
#include "engine/object/kind.h"
#include "engine/object/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace eng {

class Engine {
public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<RealClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The one running engine; asserts that one exists.
  static Engine& Current();
  static bool HasCurrent();

  SceneManager& scenes() { return scenes_; }
  Scene& scene() { return scenes_.active(); }
  const FrameTime& time() const { return time_; }
  FrameTime& mutableTime() { return time_; }
  Clock& clock() { return *clock_; }
  Scheduler& scheduler() { return scheduler_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  // Applied at the start of the next frame, after the backend's own events: how tests and
  // replays press fingers and keys.
  void InjectInput(std::function<void(Input&)> event) { pendingInput_.push_back(std::move(event)); }

  // Takes its place by the system's order(), after the systems of the same order.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    Insert(std::move(s));
    return ref;
  }
  // The first system that is a T; looked up once for every system added.
  template <class T>
  T* GetSystem() const {
    uint32_t kind = KindId<T>();
    if (kind >= systemByKind_.size()) systemByKind_.resize(kind + 1);
    auto& [known, found] = systemByKind_[kind];
    if (!known) {
      known = true;
      for (auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) {
          found = t;
          break;
        }
    }
    return static_cast<T*>(found);
  }

  // Builds the first scene at once (before frame 1).
  bool Boot(const std::string& firstScene);
  void RunFrame();
  // A frame drawn while a long blocking step runs (the start-up's file refresh), so it can
  // show its progress and the window keeps answering: platform events (a quit request waits
  // for the main loop), then render and present. No clocks, updates, tasks or scene switch.
  void RunInterimFrame();
  // Render phases so far, of game frames and interim ones: the UI lays out once for each.
  long long renderPasses() const { return renderPasses_; }
  // Runs until Quit, or for maxFrames frames when above 0. Paces to the target frame rate on
  // a real clock; a fixed clock runs as fast as it can.
  void Run(long long maxFrames = 0);
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int vSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int n) { vSyncCount_ = n; }

  // The operating system paused (true) or resumed (false) the application.
  void SendApplicationPause(bool paused);

private:
  void Insert(std::unique_ptr<EngineSystem> system);
  void Pace(double frameStart);
  // Makes this engine the one that Current() and the clocks, input and scenes of the
  // lower layers answer.
  void InstallAsCurrent();

  std::unique_ptr<Clock> clock_;
  FrameTime time_;
  SceneManager scenes_;
  Scheduler scheduler_;
  Input input_;
  Screen screen_;
  std::vector<std::function<void(Input&)>> pendingInput_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // By KindId: whether looked up since the last system was added, and the answer.
  mutable std::vector<std::pair<bool, void*>> systemByKind_;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  long long renderPasses_ = 0;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace eng
