// The editor scene as a designer meets it, headless: its parts are there for the core to
// find, the widgets sit apart on phone screens, drags and the wheel move the view, the
// buttons reach what they stand for through the UI event system, and the yes/no window
// answers each question once.
#include "src/scenes/editor_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/editor/ed_camera.h"
#include "src/editor/ed_confirm_dialog.h"
#include "src/editor/ed_core.h"
#include "src/editor/ed_cursor.h"
#include "src/editor/ed_cursor_look.h"
#include "src/editor/ed_finish_marker.h"
#include "src/editor/ed_grid_follow.h"
#include "src/editor/ed_section_gen.h"
#include "src/editor/ed_tk_factory.h"
#include "src/editor/ed_tool_panel.h"
#include "src/scenes/editor_templates.h"
#include "src/scenes/scenes.h"
#include "src/stage/item_factory.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/shipped_package.h"
#include "ui/ui_tap.h"

namespace {

using eng::SceneObject;

class EditorSceneTest : public EngineTest {
protected:
  EditorSceneTest() {
    engine().AddSystem<eng::ui::EventSystem>();
    engine().AddSystem<eng::TweenSystem>();
    engine().AddSystem<eng::AudioSystem>();
    // What the round a save starts needs.
    engine().AddSystem<eng::PhysicsWorld>();
    engine().AddSystem<eng::ParticleSimulation>();
    RegisterScenes(engine());
  }
  ~EditorSceneTest() override { testsupport::ResetGameStatics(); }

  void Open(int w = 540, int h = 960) {
    // A player who has run the game before: the save is there.
    ConfDB::stat = UserStatInfo{};
    ConfDB::SaveStat(false);
    engine().screen().width = w;
    engine().screen().height = h;
    if (engine().scenes().activeName().empty())
      engine().Boot("a_map_editor");
    else
      engine().scenes().Load("a_map_editor");
    Frames(3);
  }
  SceneObject& Obj(const std::string& name) {
    SceneObject* o = scene().Find(name);
    EXPECT_TRUE(o) << name;
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  eng::ui::Rect Rect(const std::string& name) {
    return Obj(name).GetComponent<eng::ui::RectTransform>()->WorldRect();
  }
  EdCursor& Cursor() { return *scene().FindFirst<EdCursor>(); }
  EdCore& Core() { return *scene().FindFirst<EdCore>(); }
  std::string Text(const std::string& name) {
    return Obj(name).GetComponent<eng::ui::Text>()->text;
  }
  bool Busy(float x, float z) { return Core().currStage->IsPlaceBusy({x, 0, z}); }
  // A coin put down as a kit puts it, then the frame that closes the step.
  void Place(float x, float z) {
    Core().currStage->AddItem("coin", eng::Json::array({x, z}));
    Frames(1);
  }
  void Tap(const std::string& name) {
    uitest::Tap(engine(), Obj(name));
    Frames(1);
  }
  EdConfirmDialog& Dialog() { return *scene().FindFirst<EdConfirmDialog>(); }
  // A finger dragged from one screen point to another over several frames.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 8) {
    engine().InjectInput([from](eng::Input& in) { in.FingerDown(uitest::TapFinger, from); });
    engine().RunFrame();
    for (int i = 1; i <= steps; ++i) {
      glm::vec2 p = from + (to - from) * (float(i) / float(steps));
      engine().InjectInput([p](eng::Input& in) { in.FingerMove(uitest::TapFinger, p); });
      engine().RunFrame();
    }
    engine().InjectInput([to](eng::Input& in) { in.FingerUp(uitest::TapFinger, to); });
    engine().RunFrame();
  }
  glm::vec2 ScreenCentre() {
    return {float(engine().screen().width) * 0.5f, float(engine().screen().height) * 0.5f};
  }

  testsupport::ShippedFolders folders;
  // The upload of a save reaches no server.
  testsupport::ScopedServerSettings server{nullptr};
};

TEST_F(EditorSceneTest, BuildsWithEveryPartTheCoreLooksFor) {
  Open();
  EXPECT_TRUE(scene().FindFirst<EdCursor>());
  EXPECT_TRUE(scene().FindFirst<EdSectionGen>());
  EXPECT_TRUE(scene().FindFirst<EdTkFactory>());
  EXPECT_TRUE(scene().FindFirst<ItemFactory>());
  EXPECT_TRUE(scene().FindFirst<IToolPanel>());
  EXPECT_TRUE(scene().FindFirst<IEdConfirm>());
  EXPECT_EQ(scene().FindFirst<EdSectionGen>()->wallPrefab, EditorTemplates::Wall);
  // The view: orthographic, straight down, with the road's forward at the top.
  auto* edCam = scene().FindFirst<EdCamera>();
  ASSERT_TRUE(edCam);
  auto* cam = edCam->sceneObject().GetComponent<eng::Camera>();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->orthographic);
  glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 5}, engine().screen());
  glm::vec3 here = cam->WorldToScreenPoint({0, 0, 0}, engine().screen());
  glm::vec3 right = cam->WorldToScreenPoint({2, 0, 0}, engine().screen());
  EXPECT_GT(ahead.y, here.y + 50);
  EXPECT_NEAR(ahead.x, here.x, 1);
  EXPECT_GT(right.x, here.x + 50);
  auto* core = scene().FindFirst<EdCore>();
  ASSERT_TRUE(core);
  EXPECT_TRUE(core->di_Cursor && core->di_Camera && core->di_ToolPanel && core->di_SectionGen &&
              core->di_TkFactory && core->di_ItemFactory && core->di_RouteCheck &&
              core->di_Confirm);
  // A first opening of the slot: its empty level is the only thing worth a word.
  EXPECT_EQ(log->Count(eng::log::Level::Error, ""), 0);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""),
            log->Count(eng::log::Level::Warning, "the stage is empty"));
  // The texts the core fills, and the first kind's panel in its container.
  EXPECT_EQ(Text("SlotNumber"), "1");
  EXPECT_EQ(Text("StageSID").rfind("SID: ", 0), 0u) << Text("StageSID");
  EXPECT_EQ(Text("StageTime").rfind("time: ", 0), 0u) << Text("StageTime");
  EXPECT_FALSE(Text("ItemName").empty());
  EXPECT_EQ(Obj("ToolKitHUD").transform().children().size(), 1u);
  // The wall markers, each reading its distance.
  auto& walls = scene().FindFirst<EdSectionGen>()->wallList;
  ASSERT_EQ(walls.size(), size_t(EdSectionGen::WallCount));
  for (size_t i = 0; i < walls.size(); ++i)
    EXPECT_EQ(walls[i]->FindChild("Distance")->GetComponent<eng::TextMesh>()->text,
              std::to_string(-100 + 100 * int(i)));
}

TEST_F(EditorSceneTest, WidgetsSitApartInsideTheScreenAndBesideTheRoad) {
  const std::vector<std::string> widgets = {
      "MenuButton",  "PrevSlotButton", "NextSlotButton", "SaveButton", "SlotNumber",   "StageSID",
      "StageTime",   "RouteStatus",    "UndoButton",     "RedoButton", "DeleteToggle", "CopyButton",
      "PasteButton", "ClearButton",    "ItemNameTab",    "ToolKitHUD", "ToolStrip"};
  struct Screen {
    int w, h;
  } screens[] = {{540, 960}, {390, 844}, {1080, 2400}, {720, 1280}};
  for (Screen sc : screens) {
    Open(sc.w, sc.h);
    const std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h) + " ";
    std::vector<eng::ui::Rect> rects;
    for (const std::string& name : widgets) {
      eng::ui::Rect r = Rect(name);
      EXPECT_GE(r.min.x, -0.5f) << at << name;
      EXPECT_GE(r.min.y, -0.5f) << at << name;
      EXPECT_LE(r.max.x, float(sc.w) + 0.5f) << at << name;
      EXPECT_LE(r.max.y, float(sc.h) + 0.5f) << at << name;
      rects.push_back(r);
    }
    // The top bar's texts share it with the buttons; everything else stands alone.
    auto overlap = [](const eng::ui::Rect& a, const eng::ui::Rect& b) {
      return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
             b.min.y < a.max.y - 0.5f;
    };
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(overlap(rects[i], rects[j]))
            << at << widgets[i] << " / " << widgets[j] << " " << rects[i].min.x << ","
            << rects[i].max.x << " " << rects[j].min.x << "," << rects[j].max.x;
    // The column stands left of the road, so no button hides a lane.
    auto* cam = scene().FindFirst<EdCamera>()->sceneObject().GetComponent<eng::Camera>();
    float roadLeft =
        cam->WorldToScreenPoint({-EditorTemplates::RoadHalfWidth, 0, 0}, engine().screen()).x;
    for (const char* b :
         {"UndoButton", "RedoButton", "DeleteToggle", "CopyButton", "PasteButton", "ClearButton"})
      EXPECT_LT(Rect(b).max.x, roadLeft) << at << b;
    // The middle of the view, where the cursor stands, is the touch area's.
    eng::ui::Graphic* top = eng::ui::RaycastTop(scene(), ScreenCentre());
    ASSERT_TRUE(top) << at;
    EXPECT_EQ(top->sceneObject().name, "TouchArea") << at;
  }
}

TEST_F(EditorSceneTest, DraggingTheRoadMovesTheCursorAgainstTheFinger) {
  Open();
  Cursor().SetPos({0, 0, 30});
  // Half the screen's height is the view's half height in road units.
  glm::vec2 c = ScreenCentre();
  Drag(c, c + glm::vec2(0, 240));
  float perPoint = 2 * EditorScene::ViewHalfHeight / 960.0f;
  // The drag's first few points go to the event system's threshold.
  EXPECT_NEAR(Cursor().GetRealPos().z, 30 - 240 * perPoint, 10 * perPoint + 0.01f);
  EXPECT_EQ(Cursor().GetSnapPos().z, std::floor(Cursor().GetRealPos().z));
  Drag(c, c + glm::vec2(-96, 0));
  EXPECT_NEAR(Cursor().GetRealPos().x, 96 * perPoint, 10 * perPoint + 0.01f);
}

TEST_F(EditorSceneTest, ATapTakesTheCursorToTheCellUnderTheFinger) {
  Open();
  Cursor().SetPos({0, 0, 10});
  Frames(90);  // the view settles on the cursor
  auto* cam = scene().FindFirst<EdCamera>()->sceneObject().GetComponent<eng::Camera>();
  auto screenOf = [&](glm::vec3 p) {
    glm::vec3 s = cam->WorldToScreenPoint(p, engine().screen());
    return glm::vec2(s.x, s.y);
  };
  // Anywhere inside the cell counts: the cell of (2, 13) reaches from 1.5 to 2.5 across.
  uitest::TapAt(engine(), screenOf({1.6f, 0, 12.6f}));
  EXPECT_EQ(Cursor().GetSnapPos(), glm::vec3(2, 0, 13));
  // With the simple kit drawing (the first kind, coins), each tap puts one down; the view
  // slides after the cursor, so the next tap waits for it.
  Frames(90);
  uitest::Tap(engine(), Obj("DrawToggle"));
  Frames(1);
  for (glm::vec3 cell : {glm::vec3(-1, 0, 11), glm::vec3(-3, 0, 8)}) {
    uitest::TapAt(engine(), screenOf(cell + glm::vec3(-0.3f, 0, 0.3f)));
    EXPECT_TRUE(Busy(cell.x, cell.z)) << cell.x << "," << cell.z;
    Frames(90);
  }
  // A short drag that starts on another cell is no tap: the cursor stays where it was.
  Drag(screenOf({0, 0, 12}), screenOf({0, 0, 12}) + glm::vec2(0, 12));
  EXPECT_EQ(Cursor().GetSnapPos().x, -3);
}

TEST_F(EditorSceneTest, TheWheelMovesTheViewOverTheRoadOnly) {
  Open();
  Cursor().SetPos({0, 0, 10});
  auto wheelAt = [&](glm::vec2 p) {
    engine().InjectInput([p](eng::Input& in) { in.Wheel({0, 1}, p); });
    engine().RunFrame();
  };
  wheelAt(Rect("MenuButton").center());
  wheelAt(Rect("ToolStrip").center());
  EXPECT_EQ(Cursor().GetRealPos().z, 10);
  wheelAt(ScreenCentre());
  EXPECT_EQ(Cursor().GetRealPos().z, 10 + EdCursor::WheelStep);
}

TEST_F(EditorSceneTest, DeleteSwitchReadsAsOnAndTurnsTheCursorRed) {
  Open();
  auto& toggle = *Obj("DeleteToggle").GetComponent<eng::ui::Toggle>();
  auto& look = *Cursor().sceneObject().GetComponent<EdCursorLook>();
  auto* red = toggle.graphic.Get();
  ASSERT_TRUE(red);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(red->enabled());
  EXPECT_FALSE(look.deleteLook());
  uitest::Tap(engine(), Obj("DeleteToggle"));
  Frames(1);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(red->enabled());
  EXPECT_TRUE(look.deleteLook());
  EXPECT_EQ(look.frame->color, look.deleteColor);
  uitest::Tap(engine(), Obj("DeleteToggle"));
  Frames(1);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(look.frame->color, look.drawColor);
}

TEST_F(EditorSceneTest, TheGridFollowsTheViewInWholePeriods) {
  Open();
  // The grid jumps after the view in whole periods of its shading.
  auto* grid = scene().FindFirst<EdGridFollow>();
  ASSERT_TRUE(grid);
  for (float z : {130.0f, 39.0f, 410.0f}) {
    Cursor().SetPos({0, 0, z});
    Frames(90);
    float at = grid->transform().position().z;
    EXPECT_EQ(std::fmod(at, grid->step), 0) << z;
    EXPECT_LE(at, z) << z;
    EXPECT_GT(at, z - grid->step) << z;
  }
}

TEST_F(EditorSceneTest, EditButtonsReachTheirCommands) {
  Open();
  auto& undo = *Obj("UndoButton").GetComponent<eng::ui::Button>();
  auto& redo = *Obj("RedoButton").GetComponent<eng::ui::Button>();
  EXPECT_FALSE(undo.interactable);
  EXPECT_FALSE(redo.interactable);
  Place(0, 3);
  ASSERT_TRUE(Busy(0, 3));
  EXPECT_TRUE(undo.interactable);
  Tap("UndoButton");
  EXPECT_FALSE(Busy(0, 3));
  EXPECT_TRUE(redo.interactable);
  Tap("RedoButton");
  EXPECT_TRUE(Busy(0, 3));
  // A section copied under the cursor goes where the cursor is taken; clear empties it.
  Cursor().SetPos({0, 0, 3});
  Tap("CopyButton");
  Cursor().SetPos({0, 0, 23});
  Tap("PasteButton");
  EXPECT_TRUE(Busy(0, 23));
  Tap("ClearButton");
  EXPECT_FALSE(Busy(0, 23));
  EXPECT_TRUE(Busy(0, 3));
  // Delete mode takes the item under the cursor at once.
  Cursor().SetPos({0, 0, 3});
  Tap("DeleteToggle");
  EXPECT_TRUE(Core().isDeleteMode);
  EXPECT_FALSE(Busy(0, 3));
  Tap("DeleteToggle");
  EXPECT_FALSE(Core().isDeleteMode);
}

TEST_F(EditorSceneTest, TheTopBarStepsSlotsAsksBeforeLeavingAndSaves) {
  Open();
  Tap("NextSlotButton");
  Frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "a_map_editor");
  EXPECT_EQ(Text("SlotNumber"), "2");
  Tap("PrevSlotButton");
  Frames(2);
  EXPECT_EQ(Text("SlotNumber"), "1");
  // With a change not saved, the menu asks first; No keeps the editor and the change.
  Place(1, 5);
  Tap("MenuButton");
  Frames(30);
  ASSERT_TRUE(Dialog().IsOpen());
  EXPECT_EQ(Text("Question"), Locale::Get("ed_leave_q"));
  Tap("NoButton");
  Frames(1);
  EXPECT_EQ(engine().scenes().activeName(), "a_map_editor");
  EXPECT_TRUE(Busy(1, 5));
  // Save writes the level and starts the test round of it.
  std::string file = Core().currStage->stageFileName;
  Tap("SaveButton");
  Frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "a_game");
  std::string saved = folders.data.Read(file);
  EXPECT_NE(saved.find("\"coin\""), std::string::npos) << saved;
}

TEST_F(EditorSceneTest, TheMenuLeavesAtOnceWithNothingToLose) {
  Open();
  Tap("MenuButton");
  Frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "a_start");
}

TEST_F(EditorSceneTest, TheFinishLineStandsPastTheFarthestItem) {
  Open();
  auto* finish = scene().FindFirst<EdFinishMarker>();
  ASSERT_TRUE(finish);
  auto z = [&] { return finish->transform().position().z; };
  EXPECT_EQ(z(), Core().currStage->finishDist());
  Place(0, 30);
  EXPECT_EQ(z(), 50);
  Place(2, 75);
  EXPECT_EQ(z(), 95);
}

class ConfirmTest : public EditorSceneTest {
protected:
  void SetUp() override { Open(); }
  void Ask(const std::string& q) {
    Dialog().Ask(
        q, [this, q] { answers.push_back(q + ":yes"); },
        [this, q] { answers.push_back(q + ":no"); });
    Frames(30);  // the panel pops in
  }
  bool Shown() { return Obj("EdConfirm").FindChild("Window")->activeInHierarchy(); }
  std::vector<std::string> answers;
};

TEST_F(ConfirmTest, EachWayOfAnsweringRunsOneAnswerAndCloses) {
  struct Way {
    const char* name;
    const char* expect;
  } ways[] = {{"YesButton", "q:yes"}, {"NoButton", "q:no"}, {"escape", "q:no"}};
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Dialog().IsOpen());
  for (const Way& w : ways) {
    answers.clear();
    Ask("q");
    EXPECT_TRUE(Shown()) << w.name;
    EXPECT_TRUE(Dialog().IsOpen()) << w.name;
    EXPECT_EQ(Obj("Question").GetComponent<eng::ui::Text>()->text, "q") << w.name;
    if (std::string(w.name) == "escape") {
      engine().InjectInput([](eng::Input& in) { in.KeyDown("escape"); });
      engine().RunFrame();
      engine().InjectInput([](eng::Input& in) { in.KeyUp("escape"); });
    } else {
      uitest::Tap(engine(), Obj(w.name));
    }
    Frames(2);
    EXPECT_EQ(answers, std::vector<std::string>{w.expect}) << w.name;
    EXPECT_FALSE(Shown()) << w.name;
    EXPECT_FALSE(Dialog().IsOpen()) << w.name;
  }
}

TEST_F(ConfirmTest, TheVeilTakesTheDragsAndQuestionsWaitTheirTurn) {
  Cursor().SetPos({0, 0, 20});
  Ask("first");
  Ask("second");
  glm::vec2 c = ScreenCentre();
  Drag(c, c + glm::vec2(0, 300));
  EXPECT_EQ(Cursor().GetRealPos().z, 20) << "the editor under the window stays put";
  EXPECT_EQ(Obj("Question").GetComponent<eng::ui::Text>()->text, "first");
  uitest::Tap(engine(), Obj("YesButton"));
  Frames(2);
  EXPECT_EQ(answers, std::vector<std::string>{"first:yes"});
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Obj("Question").GetComponent<eng::ui::Text>()->text, "second");
  uitest::Tap(engine(), Obj("NoButton"));
  Frames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"first:yes", "second:no"}));
  EXPECT_FALSE(Shown());
}

}  // namespace
