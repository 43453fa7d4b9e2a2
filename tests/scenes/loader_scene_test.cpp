// The loader's splash during the start-up refresh, which runs between the frames: its bar is
// drawn filling file by file, and the frames (events read, drawn) never wait for a file.
#include "src/scenes/loader_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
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
  void Boot() {
    engine().Boot("a_loader");
    bar->fill = scene().Find("Fill")->GetComponent<eng::ui::Image>()->color;
  }
  // The start-up: frames until the menu is up (at most 10 s of them).
  void Launch() {
    Boot();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine().scenes().activeName() != "a_start" && std::chrono::steady_clock::now() < until)
      Frames(1);
    ASSERT_EQ(engine().scenes().activeName(), "a_start");
  }
};

}  // namespace

TEST_F(LoaderSceneTest, ASlowRefreshShowsTheBarFillingFileByFile) {
  ServeShipped(std::chrono::milliseconds(30));
  Launch();
  // The files come slower than the frames: every step of the refresh is drawn, each frame
  // with the window's events read and presented.
  EXPECT_GE(int(bar->widths.size()), listed + 1);
  EXPECT_GE(events->reads, listed + 1);
  EXPECT_GE(presented, listed + 1);
  EXPECT_EQ(bar->widths.front(), 0);
  int grew = 0;
  for (size_t i = 1; i < bar->widths.size(); ++i) {
    EXPECT_GE(bar->widths[i], bar->widths[i - 1]) << "frame " << i;
    if (bar->widths[i] > bar->widths[i - 1]) ++grew;
  }
  EXPECT_EQ(grew, listed);
}

TEST_F(LoaderSceneTest, AFileTheServerHoldsBackDoesNotHoldTheFrames) {
  ServeShipped(std::chrono::milliseconds(0));
  // Let go at the end of the test whatever happens, so the server's thread can stop.
  struct Release {
    std::promise<void> promise;
    bool given = false;
    void Give() {
      if (!given) promise.set_value();
      given = true;
    }
    ~Release() { Give(); }
  } release;
  std::shared_future<void> released = release.promise.get_future().share();
  const std::string held = eng::Json::parse(ReadShipped("file_list.json"))[1].get<std::string>();
  server.Handle("/550/" + held, [released, body = ReadShipped(held)](const auto&) {
    released.wait();
    return testsupport::HttpReply{200, body};
  });
  Boot();
  // The frames go on while the file is awaited; the splash stays, its bar where it got to.
  Frames(100);
  EXPECT_EQ(engine().scenes().activeName(), "a_loader");
  EXPECT_GE(events->reads, 100);
  EXPECT_GE(presented, 100);
  ASSERT_FALSE(bar->widths.empty());
  float stuck = bar->widths.back();
  EXPECT_GT(stuck, 0);
  Frames(20);
  EXPECT_EQ(bar->widths.back(), stuck);
  release.Give();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (engine().scenes().activeName() != "a_start" && std::chrono::steady_clock::now() < until)
    Frames(1);
  EXPECT_EQ(engine().scenes().activeName(), "a_start");
  EXPECT_EQ(log->Count(eng::log::Level::Error, ""), 0);
}
