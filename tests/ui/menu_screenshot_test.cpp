// The menu as a player sees it, drawn by the GL renderer under SDL's offscreen driver: the
// main menu over the idling robot, and the settings over the dimmed menu, with a few places
// of each picture looked at. No golden image: the probes ask for colours. With
// MONOWHEEL_SHOT_DIR set, the pictures are kept there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/ui/rect_transform.h"
#include "picture_fixture.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/scenes/scenes.h"
#include "src/ui/start_scene_sys.h"
#include "src/ui/win_props_menu.h"
#include "src/ui/win_start_scene.h"
#include "support/game_state.h"
#include "ui_tap.h"

namespace {

bool Green(int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 40; }
bool Gold(int r, int g, int b) { return r > 200 && g > 140 && b < 110; }
bool Orange(int r, int g, int b) { return r > 200 && g > 70 && g < 160 && b < 90; }
bool Red(int r, int g, int b) { return r > 180 && g < 110 && b < 120; }
bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }

class MenuPictures : public PictureTest {
protected:
  void SetUp() override {
    Win_StartScene::viewHelloMsg = false;
    PictureTest::SetUp();
  }
  void TearDown() override {
    PictureTest::TearDown();
    Win_StartScene::viewHelloMsg = false;
  }
  // The band of the screen between two heights (fractions from the bottom).
  eng::ui::Rect Band(float from, float to) const {
    const auto& s = engine->screen();
    return {{0, float(s.height) * from}, {float(s.width), float(s.height) * to}};
  }
};

}  // namespace

TEST_F(MenuPictures, MainMenuOverTheRobotAndTheSettingsOverTheDimmedMenu) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  engine->Boot(SceneNames::Loader);
  Frames(90);
  auto* menu = engine->scene().FindFirst<Win_StartScene>();
  ASSERT_NE(menu, nullptr);
  Picture main = Take("menu_main");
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
  Picture settings = Take("menu_settings");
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
  Picture muted = Take("menu_settings_muted");
  EXPECT_GT(muted.Share(Box(*props->lockSound), Red), 0.3f) << "the off-mark";
}

TEST_F(MenuPictures, AnOldVersionStopsAtTheDownloadPanel) {
  GSV::ACCESS_VER = GSV::APP_VER + 1;
  engine->Boot(SceneNames::Start);
  Frames(60);
  EXPECT_EQ(engine->scene().FindFirst<Win_StartScene>(), nullptr);
  auto* sys = engine->scene().FindFirst<StartSceneSys>();
  ASSERT_NE(sys, nullptr);
  Picture gate = Take("menu_version_gate");
  ASSERT_FALSE(gate.px.empty());
  EXPECT_GT(gate.Share(Box(sys->downloadApp->sceneObject()), Green), 0.5f) << "the download";
  eng::SceneObject* panel = sys->gate->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(gate.Share(Box(*panel), White), 0.3f) << "the light panel";
  GSV::ACCESS_VER = 0;
}
