// The interim frame that a long blocking step draws: the window's events and a fresh picture,
// and nothing of the game's own frame.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/object/component.h"
#include "engine/object/scene.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace {

// Counts the phases it takes part in; asks to quit from its platform events when told to.
struct PhaseProbe : eng::EngineSystem {
  std::map<std::string, int> calls;
  bool quitOnEvents = false;
  void OnPlatformEvents(eng::Engine& e) override {
    ++calls["events"];
    if (quitOnEvents) e.Quit();
  }
  void OnInputReady(eng::Engine&) override { ++calls["input"]; }
  void OnPhysics(eng::Engine&) override { ++calls["physics"]; }
  void OnAudio(eng::Engine&) override { ++calls["audio"]; }
  void OnNetwork(eng::Engine&) override { ++calls["network"]; }
  void OnTasks(eng::Engine&) override { ++calls["tasks"]; }
  void OnRender(eng::Engine&) override { ++calls["render"]; }
  void OnFrameEnd(eng::Engine&) override { ++calls["end"]; }
};

struct UpdateCounter : eng::Component {
  int updates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++updates; }
};

}  // namespace

TEST_F(EngineTest, AnInterimFrameReadsEventsAndPresentsAFreshPictureButRunsNoGameFrame) {
  engine().scenes().Register("next", [](eng::Scene&) {});
  BootEmpty();
  eng::ui::Install(engine());
  auto& probe = engine().AddSystem<PhaseProbe>();
  int presented = 0;
  auto& render = engine().AddSystem<eng::RenderSystem>(std::make_unique<eng::NullRenderBackend>(),
                                                       [&] { ++presented; });
  auto& counter = scene().CreateObject("counter").AddComponent<UpdateCounter>();
  eng::SceneObject& canvas = scene().CreateObject("canvas");
  canvas.AddComponent<eng::ui::Canvas>();
  canvas.AddComponent<eng::ui::RectTransform>().Stretch();
  eng::SceneObject& box = scene().CreateObject("box", &canvas);
  box.AddComponent<eng::ui::RectTransform>().Stretch();
  auto& image = box.AddComponent<eng::ui::Image>();
  int steps = 0;
  engine().scheduler().Add([&] { return ++steps > 0; });
  Frames(1);
  const auto before = probe.calls;
  const int updates = counter.updates, stepsBefore = steps;
  const long long frame = engine().time().frameCount;

  // The blocking step's progress: the picture changes, a switch is queued, the window is closed.
  image.color = {0.2f, 0.4f, 0.6f, 1};
  engine().scenes().Load("next");
  probe.quitOnEvents = true;
  engine().RunInterimFrame();
  engine().RunInterimFrame();

  for (const char* phase : {"events", "render"})
    EXPECT_EQ(probe.calls[phase], before.at(phase) + 2) << phase;
  for (const char* phase : {"input", "physics", "audio", "network", "tasks", "end"})
    EXPECT_EQ(probe.calls[phase], before.at(phase)) << phase;
  EXPECT_EQ(presented, 3);
  auto& backend = static_cast<eng::NullRenderBackend&>(render.backend());
  EXPECT_EQ(backend.stats().frames, 3);
  // The UI was laid out again for the interim frame: the new colour is drawn.
  const eng::DrawList2D& drawn = *render.lastFrame().overlay;
  ASSERT_FALSE(drawn.vertices.empty());
  EXPECT_EQ(drawn.vertices.front().color, image.color);
  EXPECT_EQ(counter.updates, updates);
  EXPECT_EQ(steps, stepsBefore);
  EXPECT_EQ(engine().time().frameCount, frame);
  EXPECT_EQ(engine().scenes().activeName(), "test");
  EXPECT_TRUE(engine().scenes().HasPending());
  // The quit asked for in an interim frame is left to the main loop.
  EXPECT_TRUE(engine().quitRequested());
  engine().Run(5);
  EXPECT_EQ(engine().time().frameCount, frame);
}
