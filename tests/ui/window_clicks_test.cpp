// Window buttons click: every button of the shared window builder, and the stage grid's
// plate, plays the common click sound when tapped while interactable, alongside the
// window's own handler; the sound outlives a window that closes on the tap and a scene
// that a tap replaces.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/select_stage_templates.h"
#include "src/scenes/sound_templates.h"
#include "src/scenes/window_parts.h"
#include "support/engine_fixture.h"
#include "ui_tap.h"

namespace {

class WindowClicksTest : public EngineTest {
protected:
  void SetUp() override {
    engine().AddSystem<eng::ui::EventSystem>();
    engine().AddSystem<eng::AudioSystem>();
    BootEmpty();
    eng::ui::Install(engine());
    SoundTemplates::Register();
    SoundManager::Init();
    canvasObj = &scene().CreateObject("canvas");
    canvasObj->AddComponent<eng::ui::Canvas>();
    canvasObj->AddComponent<eng::ui::RectTransform>().Stretch();
    window = &WindowParts::Root(scene(), canvasObj, "window");
    if (eng::AudioSource* table = SoundManager::click_common.Get()) clickClip = table->clip;
    Frames(2);
  }
  // A click is playing in the running scene.
  bool Clicking() {
    for (eng::AudioSource* s : scene().FindAll<eng::AudioSource>())
      if (s->isPlaying() && s->clip && s->clip == clickClip) return true;
    return false;
  }
  std::shared_ptr<eng::AudioClip> clickClip;

  eng::SceneObject* canvasObj = nullptr;
  eng::SceneObject* window = nullptr;
};

struct Maker {
  const char* name;
  eng::ui::Button& (*make)(eng::Scene&, eng::SceneObject&);
};
// The stage grid's plate, cloned from its template as the grid clones it.
eng::ui::Button& Plate(eng::Scene& s, eng::SceneObject& p) {
  SelectStageTemplates::Register();
  eng::SceneObject* o = eng::Templates::Instantiate(SelectStageTemplates::Plate, s, &p);
  return *o->GetComponent<eng::ui::Button>();
}

const Maker kMakers[] = {
    {"TextButton",
     [](eng::Scene& s, eng::SceneObject& p) -> eng::ui::Button& {
       return WindowParts::TextButton(s, p, "Btn", "Play", {0, 0}, {500, 180});
     }},
    {"RoundButton",
     [](eng::Scene& s, eng::SceneObject& p) -> eng::ui::Button& {
       return WindowParts::RoundButton(s, p, "Btn", "close", {0, 0}, 200);
     }},
    {"StagePlate", &Plate},
};

TEST_F(WindowClicksTest, EveryBuilderButtonClicksOnATapOnlyWhileInteractable) {
  ASSERT_TRUE(clickClip) << "the click sound is in the table";
  for (const Maker& m : kMakers) {
    eng::ui::Button& b = m.make(scene(), *window);
    int handled = 0;
    b.onClick += [&handled] { ++handled; };
    Frames(1);
    b.interactable = false;
    uitest::Tap(engine(), b.sceneObject());
    EXPECT_FALSE(Clicking()) << m.name << ": a disabled button is silent";
    EXPECT_EQ(handled, 0) << m.name;
    b.interactable = true;
    uitest::Tap(engine(), b.sceneObject());
    EXPECT_TRUE(Clicking()) << m.name;
    EXPECT_EQ(handled, 1) << m.name << ": the window's own handler runs too";
    Frames(30);  // the click ends
    EXPECT_FALSE(Clicking()) << m.name;
    scene().DestroyImmediate(b.sceneObject());
  }
}

TEST_F(WindowClicksTest, TheClickOutlivesAWindowClosedByTheTap) {
  eng::ui::Button& b = kMakers[0].make(scene(), *window);
  eng::ObjectRef win(window);
  b.onClick += [this] { scene().Destroy(*window); };
  Frames(1);
  uitest::Tap(engine(), b.sceneObject());
  Frames(1);
  EXPECT_FALSE(win);
  EXPECT_TRUE(Clicking());
}

// Scenes switch at the end of the tap's frame, which takes the scene's own sources with it.
TEST_F(WindowClicksTest, AButtonThatLoadsAnotherSceneIsHeardToTheEndOfItsClick) {
  engine().scenes().Register("next scene", [](eng::Scene&) {});
  eng::ui::Button& b = kMakers[1].make(scene(), *window);
  b.onClick += [this] { engine().scenes().Load("next scene"); };
  Frames(1);
  uitest::Tap(engine(), b.sceneObject());
  ASSERT_EQ(engine().scenes().activeName(), "next scene");
  EXPECT_TRUE(Clicking()) << "the click goes on in the new scene";
  const size_t objects = scene().FindAll<eng::AudioSource>().size();
  EXPECT_EQ(objects, 1u);
  Frames(30);
  EXPECT_FALSE(Clicking());
  Frames(1);
  EXPECT_TRUE(scene().FindAll<eng::AudioSource>().empty()) << "its object goes when it is over";
}

}  // namespace
