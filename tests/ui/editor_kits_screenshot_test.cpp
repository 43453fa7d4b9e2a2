// The editor's tool strip and each kit panel as a designer sees them, drawn by the GL
// renderer under SDL's offscreen driver, laid out where the editor puts them: the strip along
// the foot, the panel just above it. No golden image: the probes ask for colours. With
// MONOWHEEL_SHOT_DIR set, the pictures are kept there.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "picture_fixture.h"
#include "src/config/conf_db.h"
#include "src/editor/ed_tk_factory.h"
#include "src/editor/ed_tool_panel.h"
#include "src/editor/wdg_tool_plate.h"
#include "src/scenes/editor_kit_templates.h"
#include "ui_tap.h"

namespace {

constexpr const char* SceneName = "kit_pictures";

bool Gold(int r, int g, int b) { return r > 200 && g > 150 && b < 120; }
bool Green(int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 40; }

class KitPictures : public PictureTest {
protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped()) return;
    engine->scenes().Register(SceneName, [this](eng::Scene& scene) {
      ConfDB::LoadConfigsAndSave();
      auto& cam = scene.CreateObject("Main Camera").AddComponent<eng::Camera>();
      cam.clear = eng::CameraClear::SolidColor;
      cam.backgroundColor = {0.36f, 0.38f, 0.42f, 1};  // the road seen from above
      eng::SceneObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<eng::ui::Canvas>();
      canvas.AddComponent<eng::ui::RectTransform>().Stretch();
      eng::SceneObject& strip = scene.CreateObject("ToolStrip", &canvas);
      strip.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0}, {0, 105}, {1080, 210});
      strip_ = &EditorKitTemplates::BuildToolStrip(scene, strip);
      hudBox_ = &scene.CreateObject("ToolKitHUD", &canvas);
      hudBox_->AddComponent<eng::ui::RectTransform>().Place({0.5f, 0}, {0, 335}, {1080, 250});
    });
    engine->Boot(SceneName);
    Frames(3);
  }
  eng::SceneObject& ShowPanel(const char* name) {
    eng::SceneObject* panel = eng::Templates::Instantiate(name, engine->scene(), hudBox_);
    EXPECT_NE(panel, nullptr);
    Frames(2);
    return *panel;
  }

  EdToolPanel* strip_ = nullptr;
  eng::SceneObject* hudBox_ = nullptr;
};

TEST_F(KitPictures, TheStripFramesThePickedKindAndEveryPanelSitsAboveIt) {
  ASSERT_GT(strip_->ToolCount(), 1);
  // The picked plate's frame is the brightest thing on the strip.
  eng::SceneObject& first = strip_->Plate(0)->sceneObject();
  eng::SceneObject& second = strip_->Plate(1)->sceneObject();
  eng::SceneObject& simple = ShowPanel(EdTkFactory::SimpleHUD);
  Picture off = Take("editor_kit_simple_off");
  ASSERT_FALSE(off.px.empty());
  // The band just above a plate, where only its own frame can be.
  auto rim = [](eng::ui::Rect r) {
    return eng::ui::Rect{{r.min.x + 20, r.max.y + 1}, {r.max.x - 20, r.max.y + 5}};
  };
  EXPECT_GT(off.Share(rim(Box(first)), Gold), 0.2f) << "the first kind opens framed";
  EXPECT_LT(off.Share(rim(Box(second)), Gold), 0.02f);

  eng::SceneObject& toggle = *simple.FindChild("DrawToggle");
  EXPECT_LT(off.Share(Box(toggle), Green), 0.1f) << "the switch reads off";
  uitest::Tap(*engine, toggle);
  Picture on = Take("editor_kit_simple_on");
  EXPECT_GT(on.Share(Box(toggle), Green), 0.3f) << "and on, lit";
  engine->scene().DestroyImmediate(simple);

  uitest::Tap(*engine, second);
  for (const char* name :
       {EdTkFactory::HMoveHUD, EdTkFactory::LazerHUD, EdTkFactory::WalkBallHUD}) {
    SCOPED_TRACE(name);
    eng::SceneObject& panel = ShowPanel(name);
    Picture pic = Take(std::string("editor_kit_") + name);
    EXPECT_GT(pic.Share(rim(Box(second)), Gold), 0.2f) << "the tapped kind is framed";
    EXPECT_LT(pic.Share(rim(Box(first)), Gold), 0.02f);
    // Create is a green button on every panel but the simple one.
    EXPECT_GT(pic.Share(Box(*panel.FindChild("Create")), Green), 0.3f);
    engine->scene().DestroyImmediate(panel);
  }
}

}  // namespace
