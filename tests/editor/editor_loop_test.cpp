// A designer's whole loop through the editor, headless, driven through the UI event system
// as a finger would: from the menu into the editor, one item of every kind placed with its
// kit's panel, undo and redo, a section copied and pasted, saved (the level file, the upload
// reaching a local server, the test round starting), the round lost, back in the editor on
// the same slot, and the level file reading back to what was placed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/http/http_system.h"
#include "engine/platform/uri_opener.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/editor/ed_core.h"
#include "src/editor/ed_tk_hmove_hud.h"
#include "src/editor/ed_tk_lazer_hud.h"
#include "src/editor/ed_tk_walk_ball_hud.h"
#include "src/editor/ed_tool_panel.h"
#include "src/editor/i_ed_cursor.h"
#include "src/editor/wdg_tool_plate.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage_user_manager.h"
#include "src/ui/win_defeat.h"
#include "src/ui/win_factory.h"
#include "src/ui/win_start_scene.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/shipped_package.h"
#include "ui/ui_tap.h"

namespace {

constexpr int SettleFrames = 30;
constexpr int RoundFrames = 9000;
constexpr int64_t DragFinger = 78;

class EditorLoop : public EngineTest {
protected:
  testsupport::ShippedFolders folders;
  testsupport::HttpTestServer server;
  std::unique_ptr<testsupport::ScopedServerSettings> to;

  EditorLoop() {
    testsupport::ResetGameStatics();
    Win_StartScene::viewHelloMsg = false;
    eng::AudioListener::SetVolume(1);
    // The shipped files from the server; every command answered as the server does.
    std::vector<std::string> names = {"file_list.json"};
    for (const auto& name : eng::Json::parse(testsupport::ReadShipped("file_list.json")))
      names.push_back(name.get<std::string>());
    for (const std::string& name : names)
      server.Handle("/550/" + name, [body = testsupport::ReadShipped(name)](const auto&) {
        return testsupport::HttpReply{200, body};
      });
    server.SetFallback([](const testsupport::HttpRequest&) {
      return testsupport::HttpReply{200, R"({"ok":1})"};
    });
    to = std::make_unique<testsupport::ScopedServerSettings>(&server);
    engine().AddSystem<eng::HttpSystem>();
    eng::ui::Install(engine());
    engine().AddSystem<eng::PhysicsWorld>();
    engine().AddSystem<eng::TweenSystem>();
    engine().AddSystem<eng::ParticleSimulation>();
    engine().AddSystem<eng::AudioSystem>();
    RegisterScenes(engine());
    eng::UriOpener::Install(std::make_unique<eng::NullUriOpener>());
  }
  ~EditorLoop() override {
    Win_StartScene::viewHelloMsg = false;
    testsupport::ResetGameStatics();
  }

  std::string Active() { return engine().scenes().activeName(); }
  // Frames until `done`, for what waits on the server's thread (at most 10 s).
  bool FramesUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  EdCore* Core() { return scene().FindFirst<EdCore>(); }
  IEdCursor* Cursor() { return Core() ? Core()->di_Cursor.Get() : nullptr; }

  void Tap(const eng::SceneObject& o) {
    uitest::Tap(engine(), o);
    Frames(2);
  }
  void TapButton(const eng::Ref<eng::ui::Button>& b) {
    ASSERT_TRUE(b);
    Tap(b->sceneObject());
  }
  eng::SceneObject& Named(const std::string& name) {
    eng::SceneObject* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  // One drag over the road by `delta` screen points, in small moves; DragAt from any point.
  void Drag(glm::vec2 delta) {
    const eng::Screen& s = engine().screen();
    DragAt({s.width * 0.6f, s.height * 0.45f}, delta);
  }
  void DragAt(glm::vec2 from, glm::vec2 delta) {
    constexpr int Steps = 12;
    engine().InjectInput([from](eng::Input& in) { in.FingerDown(DragFinger, from); });
    engine().RunFrame();
    for (int i = 1; i <= Steps; ++i) {
      glm::vec2 p = from + delta * (float(i) / Steps);
      engine().InjectInput([p](eng::Input& in) { in.FingerMove(DragFinger, p); });
      engine().RunFrame();
    }
    glm::vec2 end = from + delta;
    // Held still before the release, so a scrolling list does not fling on.
    Frames(10);
    engine().InjectInput([end](eng::Input& in) { in.FingerUp(DragFinger, end); });
    engine().RunFrame();
  }
  // The tool strip scrolls sideways: a plate past the screen's edge is dragged into view.
  void ScrollIntoView(const eng::SceneObject& plate) {
    const float w = float(engine().screen().width);
    for (int tries = 0; tries < 10; ++tries) {
      const auto rect = plate.GetComponent<eng::ui::RectTransform>()->WorldRect();
      if (rect.min.x >= 0 && rect.max.x <= w) return;
      DragAt({w * 0.5f, rect.center().y}, {w * 0.5f - rect.center().x, 0});
      Frames(SettleFrames);
    }
    ADD_FAILURE() << "the plate stays out of view, at x " << uitest::ScreenCentre(plate).x;
  }
  // Drags the view until the cursor snaps to the cell (x, z); the view moves against the
  // finger, as a map does.
  void DragCursorTo(float x, float z) {
    ASSERT_NE(Cursor(), nullptr);
    const float k = 2 * Camera()->orthographicSize / float(engine().screen().height);
    const glm::vec3 aim{x + (x > 0 ? 0.5f : x < 0 ? -0.5f : 0.0f), 0, z + 0.5f};
    for (int tries = 0; tries < 6; ++tries) {
      glm::vec3 snap = Cursor()->GetSnapPos();
      if (snap.x == x && snap.z == z) return;
      glm::vec3 at = Cursor()->GetRealPos();
      Drag({-(aim.x - at.x) / k, -(aim.z - at.z) / k});
    }
    FAIL() << "the cursor did not reach (" << x << ", " << z << "), it is at "
           << Cursor()->GetSnapPos().x << ", " << Cursor()->GetSnapPos().z;
  }
  eng::Camera* Camera() { return eng::Camera::Main(scene()); }

  void PickTool(const std::string& id) {
    auto* panel = scene().FindFirst<EdToolPanel>();
    ASSERT_NE(panel, nullptr);
    // The strip shows the catalogue's kinds in its order, those under construction left out.
    int i = 0;
    for (const auto& [key, info] : ConfDB::item) {
      if (info.UNDER_CONSTRUCT == 1) continue;
      Wdg_ToolPlate* plate = panel->Plate(i++);
      ASSERT_NE(plate, nullptr);
      if (key != id) continue;
      ScrollIntoView(plate->sceneObject());
      Tap(plate->sceneObject());
      Frames(2);  // the kit's panel binds its buttons one frame after it is made
      return;
    }
    FAIL() << "no tool for " << id;
  }
  template <class Hud>
  Hud* KitPanel() {
    eng::SceneObject* p = Core()->curToolKit ? Core()->curToolKit->GetVControl() : nullptr;
    return p ? p->GetComponent<Hud>() : nullptr;
  }

  eng::Json Objects() { return Core()->currStage->Export()["objects"]; }
  size_t Count(const eng::Json& objects) {
    size_t n = 0;
    for (const auto& [id, list] : objects.items()) n += list.size();
    return n;
  }
};

TEST_F(EditorLoop, PlaceEveryKindUndoPasteSaveLoseAndComeBackToTheSameLevel) {
  StageUserManager::currLevel = 2;
  engine().Boot(SceneNames::Loader);
  FramesUntil([&] { return Active() == SceneNames::Start; });
  Frames(SettleFrames);
  ASSERT_EQ(Active(), SceneNames::Start);
  auto* menu = scene().FindFirst<Win_StartScene>();
  ASSERT_NE(menu, nullptr);
  TapButton(menu->editorSelect);
  Frames(SettleFrames);
  ASSERT_EQ(Active(), SceneNames::Editor);
  ASSERT_NE(Core(), nullptr);
  ASSERT_TRUE(Core()->currStage);
  EXPECT_TRUE(G::isEditMode);
  EXPECT_EQ(Core()->currStage->stageFileName, "ustage_2.json");
  ASSERT_EQ(Count(Objects()), 0u) << "a slot never saved opens empty";

  // The simple kinds: draw mode on places one at the cursor; off again before moving on.
  const std::vector<std::string> simple = {"coin",     "jewel",     "bullet_box",
                                           "box_long", "box_small", "barrel_red"};
  float z = 24;
  for (const std::string& id : simple) {
    DragCursorTo(id == "coin" ? 0.0f : 2.0f, z);
    PickTool(id);
    auto* toggle = Core()->curToolKit->GetVControl()->GetComponentInChildren<eng::ui::Toggle>();
    ASSERT_NE(toggle, nullptr) << id;
    Tap(toggle->sceneObject());
    ASSERT_TRUE(toggle->isOn()) << id;
    Tap(toggle->sceneObject());
    z += 3;
  }
  EXPECT_EQ(Count(Objects()), simple.size());

  // The sliding post: to the right at full speed, then created.
  DragCursorTo(-1, 45);
  PickTool("hmover");
  auto* mover = KitPanel<EdTkHMoveHUD>();
  ASSERT_NE(mover, nullptr);
  TapButton(mover->btDirRight);
  TapButton(mover->btSpeedInc);
  TapButton(mover->btSpeedInc);
  EXPECT_EQ(mover->textDir->text, "right");
  EXPECT_EQ(mover->textSpeed->text, "hight");
  TapButton(mover->btCreate);

  // The laser and the walking ball by their two posts.
  DragCursorTo(-3, 50);
  PickTool("lazer");
  auto* lazer = KitPanel<EdTkLazerHUD>();
  ASSERT_NE(lazer, nullptr);
  TapButton(lazer->btAPoint);
  DragCursorTo(3, 52);
  TapButton(lazer->btBPoint);
  TapButton(lazer->btCreate);

  DragCursorTo(-3, 56);
  PickTool("walk_ball");
  auto* ball = KitPanel<EdTkWalkBallHUD>();
  ASSERT_NE(ball, nullptr);
  TapButton(ball->btAPoint);
  DragCursorTo(3, 56);
  TapButton(ball->btBPoint);
  TapButton(ball->btSpeedInc);
  TapButton(ball->btCreate);

  const eng::Json placed = Objects();
  ASSERT_EQ(Count(placed), simple.size() + 3);
  EXPECT_EQ(placed["hmover"][0], eng::Json::parse("[-1, 45, 3]"));
  EXPECT_EQ(placed["lazer"][0], eng::Json::parse("[-3, 50, 6, 2]"));
  // Posts level with each other: B comes first.
  EXPECT_EQ(placed["walk_ball"][0], eng::Json::parse("[3, 56, -6, 0, 2]"));

  // Undo takes the walking ball away, redo brings it back.
  TapButton(Core()->undoButton);
  EXPECT_EQ(Count(Objects()), simple.size() + 2);
  EXPECT_FALSE(Objects().contains("walk_ball") && !Objects()["walk_ball"].empty());
  TapButton(Core()->redoButton);
  EXPECT_EQ(Objects(), placed);

  // The section of the first coins (z 20..40) copied to the one after the walking ball.
  DragCursorTo(0, 30);
  Tap(Named("CopyButton"));
  DragCursorTo(0, 90);
  Tap(Named("PasteButton"));
  const eng::Json pasted = Objects();
  EXPECT_EQ(Count(pasted), Count(placed) + 6) << "the six simple items, once more";
  EXPECT_EQ(pasted["coin"].size(), 2u);
  EXPECT_EQ(pasted["coin"][1], eng::Json::parse("[0, 84]"));

  // Save: the file, the upload, the test round.
  Tap(Named("SaveButton"));
  Frames(SettleFrames);
  const eng::Json file = eng::Json::parse(folders.data.Read("ustage_2.json"));
  EXPECT_EQ(file["objects"], pasted);
  // The upload as the server received it, once it has.
  eng::Json upload;
  auto received = [&] {
    for (const auto& r : server.Received()) {
      if (r.path != "/") continue;
      eng::Json env = eng::Json::parse(r.QueryParam("data"), nullptr, false);
      if (!env.is_discarded() && env.value("cmd", "") == "UPLOAD_MAP") upload = env;
    }
    return !upload.is_null();
  };
  const bool uploaded = FramesUntil(received);
  if (uploaded) {
    EXPECT_EQ(upload["param"]["data"]["objects"], pasted);
  }
  EXPECT_TRUE(uploaded) << "the level reached the server";
  ASSERT_EQ(Active(), SceneNames::Game);
  EXPECT_TRUE(G::isEditMode);

  // The round is lost: nobody steers, nobody throws.
  Win_Defeat* defeat = nullptr;
  for (int i = 0; i < RoundFrames && !defeat; ++i) {
    Frames(1);
    if (auto* f = scene().FindFirst<WinFactory>()) defeat = dynamic_cast<Win_Defeat*>(f->currWin());
  }
  ASSERT_NE(defeat, nullptr) << "the test round was not lost";
  Frames(SettleFrames);
  TapButton(defeat->restart);
  Frames(SettleFrames);

  // Back in the editor on the same slot, with the level as saved.
  ASSERT_EQ(Active(), SceneNames::Editor);
  ASSERT_NE(Core(), nullptr);
  EXPECT_EQ(StageUserManager::currLevel, 2);
  EXPECT_EQ(Core()->currStage->stageFileName, "ustage_2.json");
  EXPECT_EQ(Objects(), pasted);
  EXPECT_FALSE(Core()->IsDirty());
}

}  // namespace
