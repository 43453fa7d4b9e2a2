// The frame as one list: its phases in order around the scene's own calls, and inside each
// phase the systems in their SystemOrder whatever order they were added in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// Writes one line per phase, such as "physics p". The log is shared by pointer, so several probes
// and the scene's component write to one list, and its order is the order of the calls.
struct Probe : eng::EngineSystem {
  Probe(Log out, std::string label, eng::SystemOrder order)
      : log(std::move(out)), name(std::move(label)), order_(order) {}
  // Hands back the order given at construction, so this one type can stand at any place in the
  // frame.
  eng::SystemOrder order() const override { return order_; }
  void OnPlatformEvents(eng::Engine&) override { Say("platform"); }
  void OnInputReady(eng::Engine&) override { Say("input"); }
  void OnPhysics(eng::Engine&) override { Say("physics"); }
  void OnAudio(eng::Engine&) override { Say("audio"); }
  void OnNetwork(eng::Engine&) override { Say("network"); }
  void OnTasks(eng::Engine&) override { Say("tasks"); }
  void OnRender(eng::Engine&) override { Say("render"); }
  void OnFrameEnd(eng::Engine&) override { Say("end"); }
  void Say(const std::string& phase) { log->push_back(phase + " " + name); }
  Log log;
  std::string name;
  eng::SystemOrder order_;
};

// Logs the scene's calls without a label, into the same list as the probes, so that they show up
// between the phases.
struct Calls : eng::Component {
  explicit Calls(Log out) : log(std::move(out)) {}
  void Start() override { log->push_back("Start"); }
  void Update() override { log->push_back("Update"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }
  Log log;
};

}  // namespace

TEST_F(EngineTest, TheFrameRunsItsPhasesInOrderAroundTheScenesCalls) {
  Log calls = std::make_shared<std::vector<std::string>>();
  engine().AddSystem<Probe>(calls, "p", eng::SystemOrder::Game);
  BootEmpty();
  scene().CreateObject("o").AddComponent<Calls>(calls);
  // Returning false ends the task after one run. The lambda holds its own share of the log, so the
  // list lives as long as the task does.
  engine().scheduler().Add([calls] {
    calls->push_back("timed task");
    return false;
  });
  Frames(1);
  // The whole log is compared, so it also proves that nothing was logged before this frame,
  // neither by BootEmpty nor by creating the object. Start comes inside the frame, after input and
  // before physics.
  EXPECT_EQ(*calls, (std::vector<std::string>{"platform p", "input p", "Start", "physics p",
                                              "audio p", "Update", "timed task", "network p",
                                              "tasks p", "LateUpdate", "render p", "end p"}));
}

TEST_F(EngineTest, SystemsRunInTheirOrderWhateverOrderTheyWereAddedIn) {
  using O = eng::SystemOrder;
  Log calls = std::make_shared<std::vector<std::string>>();
  // Added back to front; the two of one order keep the order they were added in.
  engine().AddSystem<Probe>(calls, "render", O::Render);
  engine().AddSystem<Probe>(calls, "ui", O::UiLayout);
  engine().AddSystem<Probe>(calls, "particles", O::Particles);
  engine().AddSystem<Probe>(calls, "tweens", O::Tweens);
  engine().AddSystem<Probe>(calls, "game1", O::Game);
  engine().AddSystem<Probe>(calls, "platform", O::Platform);
  engine().AddSystem<Probe>(calls, "game2", O::Game);
  BootEmpty();
  Frames(1);
  std::vector<std::string> render;
  // Every phase logs each probe, so one phase is picked out to compare. The 7 is the length of
  // "render ": the probe labelled "render" logs "render render" and is kept as "render".
  for (const std::string& line : *calls)
    if (line.rfind("render ", 0) == 0) render.push_back(line.substr(7));
  // "platform" was added sixth and comes first; "game1" and "game2" share an order and stay as
  // they were added.
  EXPECT_EQ(render, (std::vector<std::string>{"platform", "game1", "game2", "tweens", "particles",
                                              "ui", "render"}));
}
