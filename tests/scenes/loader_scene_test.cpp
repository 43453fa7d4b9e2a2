// The loader's splash during the start-up refresh, which blocks the frame: its bar is drawn
// filling file by file, and the window's events keep being read.
#include "src/scenes/loader_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/platform/folders.h"
#include "engine/platform/http/http_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "src/scenes/scenes.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadShipped;

// Keeps, for each frame drawn while the splash is up, how wide its bar's fill is drawn
// (0 while hidden).
struct BarWatcher : eng::RenderBackend {
  eng::Color fill;
  std::vector<float> widths;
  const char* Name() const override { return "bar watcher"; }
  void Render(const eng::RenderFrame& frame) override {
    if (!eng::Engine::Current().scene().Find("Fill") || !frame.overlay) return;
    float lo = 1e9f, hi = -1e9f;
    for (const eng::Vertex2D& v : frame.overlay->vertices)
      if (v.color == fill) {
        lo = std::min(lo, v.pos.x);
        hi = std::max(hi, v.pos.x);
      }
    widths.push_back(hi > lo ? hi - lo : 0);
  }
};

struct EventCounter : eng::EngineSystem {
  int reads = 0;
  void OnPlatformEvents(eng::Engine&) override { ++reads; }
};

struct LoaderSceneTest : EngineTest {
  testsupport::ScopedFolders folders;
  testsupport::HttpTestServer server;
  testsupport::ScopedServerSettings to{&server};
  EventCounter* events = nullptr;
  BarWatcher* bar = nullptr;
  int presented = 0;
  int listed = 0;

  LoaderSceneTest() {
    testsupport::ResetGameStatics();
    eng::Folders::SetPackageDir(testsupport::ShippedDir());
    events = &engine().AddSystem<EventCounter>();
    engine().AddSystem<eng::HttpSystem>();
    eng::ui::Install(engine());
    auto watcher = std::make_unique<BarWatcher>();
    bar = watcher.get();
    engine().AddSystem<eng::RenderSystem>(std::move(watcher), [this] { ++presented; });
    RegisterScenes(engine());
    listed = int(eng::Json::parse(ReadShipped("file_list.json")).size());
  }
  ~LoaderSceneTest() override { testsupport::ResetGameStatics(); }

  // The server's copy of every shipped file, each answered after `delay`.
  void ServeShipped(std::chrono::milliseconds delay) {
    std::vector<std::string> names = {"file_list.json"};
    for (const auto& name : eng::Json::parse(ReadShipped("file_list.json")))
      names.push_back(name.get<std::string>());
    for (const std::string& name : names)
      server.Handle("/550/" + name, [body = ReadShipped(name), delay](const auto&) {
        std::this_thread::sleep_for(delay);
        return testsupport::HttpReply{200, body};
      });
  }
  // The start-up in three game frames, the refresh inside them.
  void Launch() {
    engine().Boot("a_loader");
    bar->fill = scene().Find("Fill")->GetComponent<eng::ui::Image>()->color;
    Frames(3);
    ASSERT_EQ(engine().scenes().activeName(), "a_start");
  }
};

}  // namespace

TEST_F(LoaderSceneTest, ASlowRefreshShowsTheBarFillingFileByFile) {
  ServeShipped(std::chrono::milliseconds(30));
  Launch();
  // One frame for each step of the refresh (the files come slower than the frame rate), on
  // top of the game's own frames, each with the window's events read and presented.
  EXPECT_GE(int(bar->widths.size()), listed + 1);
  EXPECT_GE(events->reads, 3 + listed + 1);
  EXPECT_GE(presented, 3 + listed + 1);
  EXPECT_EQ(bar->widths.front(), 0);
  int grew = 0;
  for (size_t i = 1; i < bar->widths.size(); ++i) {
    EXPECT_GE(bar->widths[i], bar->widths[i - 1]) << "frame " << i;
    if (bar->widths[i] > bar->widths[i - 1]) ++grew;
  }
  EXPECT_EQ(grew, listed);
}

TEST_F(LoaderSceneTest, AFastRefreshDrawsAtMostOneFrameADisplayFrame) {
  ServeShipped(std::chrono::milliseconds(0));
  auto start = std::chrono::steady_clock::now();
  Launch();
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const int interim = events->reads - 3;
  EXPECT_GE(interim, 1);
  EXPECT_LE(interim, int(ms / 16) + 1) << "in " << ms << " ms";
}
