// The menu as a player sees it, drawn by the GL renderer under SDL's offscreen driver: the
// main menu over the idling robot, and the settings over the dimmed menu, with a few places
// of each picture looked at. No golden image: the probes ask for colours. With
// MONOWHEEL_SHOT_DIR set, the pictures are kept there.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/backends.h"
#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/scenes/scenes.h"
#include "src/ui/start_scene_sys.h"
#include "src/ui/win_props_menu.h"
#include "src/ui/win_start_scene.h"
#include "support/game_state.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"
#include "ui_tap.h"

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // Share of the pixels of a screen box (points from the bottom-left) that pass the test.
  float Share(eng::ui::Rect box, const std::function<bool(int, int, int)>& test) const {
    int hits = 0, all = 0;
    for (int y = int(box.min.y); y < int(box.max.y); ++y)
      for (int x = int(box.min.x); x < int(box.max.x); ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const unsigned char* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        ++all;
        hits += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    return all ? float(hits) / float(all) : 0;
  }
};

bool Green(int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 40; }
bool Gold(int r, int g, int b) { return r > 200 && g > 140 && b < 110; }
bool Orange(int r, int g, int b) { return r > 200 && g > 70 && g < 160 && b < 90; }
bool Red(int r, int g, int b) { return r > 180 && g < 110 && b < 120; }
bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }

class MenuRender : public eng::EngineSystem {
public:
  explicit MenuRender(std::unique_ptr<eng::RenderBackend> backend) : render(std::move(backend)) {}
  eng::SystemOrder order() const override { return eng::SystemOrder::Render; }
  void OnRender(eng::Engine& e) override {
    if (render.screenshotPending()) render.OnRender(e);
  }
  eng::RenderSystem render;
};

class MenuPictures : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::ResetGameStatics();
    Win_StartScene::viewHelloMsg = false;
    const char* keep = std::getenv("MONOWHEEL_SHOT_DIR");
    out = keep && *keep ? std::string(keep) + "/" : shots.path();
    Backends b = OpenBackends(false);
    if (!b.windowed() || !b.render || b.render->Name() == std::string("null"))
      GTEST_SKIP() << "offscreen OpenGL is not available on this machine";
    std::unique_ptr<eng::RenderBackend> gl = std::move(b.render);
    b.render = std::make_unique<eng::NullRenderBackend>();
    engine = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(1.0 / 60));
    AddSystems(*engine, std::move(b), true);
    pictures = &engine->AddSystem<MenuRender>(std::move(gl));
    RegisterScenes(*engine);
  }
  void TearDown() override {
    engine.reset();
    testsupport::ResetGameStatics();
    Win_StartScene::viewHelloMsg = false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame();
  }
  Shot Take(const std::string& name) {
    std::string path = out + name + ".png";
    pictures->render.RequestScreenshot(path);
    engine->RunFrame();
    Shot pic;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 4);
    EXPECT_TRUE(data) << "no picture at " << path;
    if (data) pic.px.assign(data, data + size_t(pic.w) * size_t(pic.h) * 4);
    stbi_image_free(data);
    return pic;
  }
  static eng::ui::Rect Box(const eng::SceneObject& o) {
    return o.GetComponent<eng::ui::RectTransform>()->WorldRect();
  }
  // The band of the screen between two heights (fractions from the bottom).
  eng::ui::Rect Band(float from, float to) const {
    const auto& s = engine->screen();
    return {{0, float(s.height) * from}, {float(s.width), float(s.height) * to}};
  }

  eng::log::ScopedCapture log;
  testsupport::ShippedFolders folders;
  testsupport::TempDir shots;
  std::string out;
  std::unique_ptr<eng::Engine> engine;
  MenuRender* pictures = nullptr;
};

}  // namespace

TEST_F(MenuPictures, MainMenuOverTheRobotAndTheSettingsOverTheDimmedMenu) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  engine->Boot(SceneNames::Loader);
  Frames(90);
  auto* menu = engine->scene().FindFirst<Win_StartScene>();
  ASSERT_NE(menu, nullptr);
  Shot main = Take("menu_main");
  ASSERT_FALSE(main.px.empty());
  EXPECT_GT(main.Share(Box(menu->tap2Play->sceneObject()), Green), 0.5f) << "the play button";
  EXPECT_GT(main.Share(Box(*menu->sceneObject().FindChild("TitleBox/Title")), Gold), 0.08f)
      << "the title";
  EXPECT_GT(main.Share(Box(menu->currLevel->sceneObject()), White), 0.05f) << "level N";
  // The robot's orange body between the greeting and the stage line, in the lower half.
  float levelTop = Box(menu->currLevel->sceneObject()).max.y / float(engine->screen().height);
  EXPECT_GT(main.Share(Band(levelTop, 0.55f), Orange), 0.01f) << "the robot";
  EXPECT_LT(main.Share(Band(0.6f, 1.0f), Orange), 0.002f) << "nothing of it up top";

  uitest::Tap(*engine, menu->btnPropsMenu->sceneObject());
  Frames(60);
  auto* props = engine->scene().FindFirst<Win_PropsMenu>();
  ASSERT_NE(props, nullptr);
  Shot settings = Take("menu_settings");
  ASSERT_FALSE(settings.px.empty());
  eng::SceneObject* panel = props->sceneObject().FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(settings.Share(Box(*panel), White), 0.4f) << "the light panel";
  EXPECT_GT(settings.Share(Box(props->btnStageSelectorWin->sceneObject()), Green), 0.5f);
  // Sound and vibration are on: no red off-mark on either switch.
  EXPECT_LT(settings.Share(Box(props->btnSoundSwitch->sceneObject()), Red), 0.02f);
  // The sky behind is dimmed.
  auto lightSky = [](int, int g, int b) { return b > 200 && g > 90; };
  EXPECT_GT(main.Share(Band(0.97f, 1.0f), lightSky), 0.5f);
  EXPECT_LT(settings.Share(Band(0.97f, 1.0f), lightSky), 0.05f);

  uitest::Tap(*engine, props->btnSoundSwitch->sceneObject());
  Frames(5);
  Shot muted = Take("menu_settings_muted");
  EXPECT_GT(muted.Share(Box(*props->lockSound), Red), 0.3f) << "the off-mark";
}

TEST_F(MenuPictures, AnOldVersionStopsAtTheDownloadPanel) {
  GSV::ACCESS_VER = GSV::APP_VER + 1;
  engine->Boot(SceneNames::Start);
  Frames(60);
  EXPECT_EQ(engine->scene().FindFirst<Win_StartScene>(), nullptr);
  auto* sys = engine->scene().FindFirst<StartSceneSys>();
  ASSERT_NE(sys, nullptr);
  Shot gate = Take("menu_version_gate");
  ASSERT_FALSE(gate.px.empty());
  EXPECT_GT(gate.Share(Box(sys->downloadApp->sceneObject()), Green), 0.5f) << "the download";
  eng::SceneObject* panel = sys->gate->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(gate.Share(Box(*panel), White), 0.3f) << "the light panel";
  GSV::ACCESS_VER = 0;
}
