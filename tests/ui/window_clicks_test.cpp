// Window buttons click: every button of the shared window builder plays the common click
// sound when tapped while interactable, alongside the window's own handler, and the sound
// outlives a window that closes on the tap.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "src/gameplay/sound_manager.h"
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
    Frames(2);
  }
  bool Clicking() {
    eng::AudioSource* s = SoundManager::click_common.Get();
    return s && s->isPlaying();
  }

  eng::SceneObject* canvasObj = nullptr;
  eng::SceneObject* window = nullptr;
};

struct Maker {
  const char* name;
  eng::ui::Button& (*make)(eng::Scene&, eng::SceneObject&);
};
const Maker kMakers[] = {
    {"TextButton",
     [](eng::Scene& s, eng::SceneObject& p) -> eng::ui::Button& {
       return WindowParts::TextButton(s, p, "Btn", "Play", {0, 0}, {500, 180});
     }},
    {"RoundButton",
     [](eng::Scene& s, eng::SceneObject& p) -> eng::ui::Button& {
       return WindowParts::RoundButton(s, p, "Btn", "close", {0, 0}, 200);
     }},
};

TEST_F(WindowClicksTest, EveryBuilderButtonClicksOnATapOnlyWhileInteractable) {
  ASSERT_TRUE(SoundManager::click_common.Get()) << "the click sound is in the table";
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
    SoundManager::click_common.Get()->Stop();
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

}  // namespace
