// The level editor as a designer sees it, drawn by the GL renderer under SDL's offscreen
// driver: a stretch of level with every kind of item around the cursor, one picture with
// each kit's panel in its place, one in delete mode, one with the route blocked. The probes
// ask for the cursor's frame, the grid's section border, the panel over the strip, the red
// delete face and the route's red band. With MONOWHEEL_SHOT_DIR set, the pictures are kept.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "picture_fixture.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/editor/ed_camera.h"
#include "src/editor/ed_confirm_dialog.h"
#include "src/editor/ed_core.h"
#include "src/editor/ed_cursor.h"
#include "src/editor/ed_route_check.h"
#include "src/editor/ed_tool_panel.h"
#include "src/stage/stage_user_manager.h"
#include "support/game_state.h"
#include "ui_tap.h"

namespace {

bool Yellow(int r, int g, int b) { return r > 220 && g > 180 && b < 110; }
bool Red(int r, int g, int b) { return r > 200 && g < 90 && b < 100; }
bool Reddish(int r, int g, int b) { return r > g + 60 && r > b + 60; }
bool Cyan(int r, int g, int b) { return b > 200 && g > 160 && r < 150; }
bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

class EditorPictures : public PictureTest {
protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped()) return;
    ConfDB::Reset();
    ConfDB::stat = UserStatInfo{};
    ConfDB::SaveStat(false);
    engine->Boot("a_map_editor");
    Frames(3);
  }
  EdCore& Core() { return *engine->scene().FindFirst<EdCore>(); }
  void Add(const char* id, eng::Json data) { Core().currStage->AddItem(id, std::move(data)); }
  // A stretch of level between z 10 and 23, all in one view with the cursor at (0, 16): coin
  // rows, blocks, a barrel, a sliding post, a laser and a walking ball, the route left open.
  void BuildLevel() {
    for (int z = 12; z <= 16; ++z) Add("coin", eng::Json::array({-2, z}));
    for (int x = 1; x <= 3; ++x) Add("coin", eng::Json::array({x, 20}));
    Add("jewel", eng::Json::array({0, 19}));
    Add("bullet_box", eng::Json::array({-3, 21}));
    Add("box_small", eng::Json::array({2, 14}));
    Add("box_long", eng::Json::array({0, 11}));
    Add("barrel_red", eng::Json::array({3, 17}));
    Add("hmover", eng::Json::array({1, 22, -2}));
    Add("lazer", eng::Json::array({-3, 18, 3, 0}));
    Add("walk_ball", eng::Json::array({0, 13, 3, 0, 2}));
    Frames(1);
  }
  // The cursor on an empty place, the view settled on it.
  void LookAt(glm::vec3 p) {
    engine->scene().FindFirst<EdCursor>()->SetPos(p);
    Frames(60);
  }
  glm::vec2 ScreenOf(glm::vec3 world) {
    auto* cam = engine->scene().FindFirst<EdCamera>()->sceneObject().GetComponent<eng::Camera>();
    glm::vec3 s = cam->WorldToScreenPoint(world, engine->screen());
    return {s.x, s.y};
  }
  // A screen box around a road place, half-size in road units (across, along).
  eng::ui::Rect Around(glm::vec3 world, glm::vec2 half) {
    glm::vec2 a = ScreenOf(world - glm::vec3(half.x, 0, half.y));
    glm::vec2 b = ScreenOf(world + glm::vec3(half.x, 0, half.y));
    return {glm::min(a, b), glm::max(a, b)};
  }
  eng::SceneObject& Obj(const char* name) { return *engine->scene().Find(name); }
};

TEST_F(EditorPictures, EachKitsPanelOverTheStripWithTheCursorAndGridPlain) {
  BuildLevel();
  const glm::vec3 at{0, 0, 16};
  LookAt(at);
  auto* panel = engine->scene().FindFirst<EdToolPanel>();
  ASSERT_TRUE(panel);
  // One picture per kit: the first kind of each.
  std::set<std::string> kits;
  int index = 0;
  for (const auto& [id, info] : ConfDB::item) {
    if (info.UNDER_CONSTRUCT == 1) continue;
    int tool = index++;
    if (!kits.insert(info.tkit).second) continue;
    panel->SelectTool(tool);
    Frames(3);
    Picture pic = Take("editor_" + info.tkit);
    EXPECT_GT(pic.Share(Around(at, {0.6f, 0.6f}), Yellow), 0.15f)
        << info.tkit << ": the cursor's frame";
    // The border between the first two sections, across the road above the cursor.
    EXPECT_GT(pic.Share(Around({0, 0, 19.5f}, {3, 0.04f}), Cyan), 0.3f) << info.tkit;
    // The panel sits light in its container over the strip.
    EXPECT_GT(pic.Share(Box(Obj("ToolKitHUD")), Light), 0.3f) << info.tkit;
  }
  EXPECT_EQ(kits.size(), 4u);
  // Past the first hundred: the wall marker's orange band on the section border.
  LookAt({0, 0, 102});
  Picture wall = Take("editor_wall_marker");
  auto orange = [](int r, int g, int b) { return r > 220 && g > 110 && g < 170 && b < 90; };
  EXPECT_GT(wall.Share(Around({0, 0, 99.5f}, {3, 0.1f}), orange), 0.5f);
}

TEST_F(EditorPictures, DeleteModeShowsRedOnTheSwitchAndTheCursor) {
  BuildLevel();
  const glm::vec3 at{0, 0, 16};
  LookAt(at);
  uitest::Tap(*engine, Obj("DeleteToggle"));
  Frames(2);
  ASSERT_TRUE(Core().isDeleteMode);
  Picture pic = Take("editor_delete_mode");
  EXPECT_GT(pic.Share(Box(Obj("DeleteToggle")), Reddish), 0.4f);
  EXPECT_GT(pic.Share(Around(at, {0.6f, 0.6f}), Red), 0.15f);
  EXPECT_LT(pic.Share(Around(at, {0.6f, 0.6f}), Yellow), 0.02f);
}

TEST_F(EditorPictures, ABlockedRouteShowsItsBandAndSaysWhere) {
  // A wall across every lane at z 30.
  Add("box_long", eng::Json::array({-2, 30}));
  Add("box_long", eng::Json::array({1, 30}));
  Add("box_small", eng::Json::array({3, 30}));
  Frames(1);
  LookAt({0, 0, 26});
  auto* route = engine->scene().FindFirst<EdRouteCheck>();
  ASSERT_TRUE(FramesUntil([&] { return route->checksDone() > 0; }, 600));
  ASSERT_EQ(route->state(), EdRouteCheck::State::Blocked);
  Picture pic = Take("editor_route_blocked");
  // Beside the blocks, over the road's edge: the band's tint and its two red lines.
  glm::vec3 band{-3.62f, 0, route->blockedZ()};
  EXPECT_GT(pic.Share(Around(band, {0.1f, 0.45f}), Reddish), 0.9f);
  EXPECT_GT(pic.Share(Around(band, {0.1f, 0.6f}), Red), 0.08f);
  EXPECT_GT(pic.Share(Box(Obj("RouteStatus")), Red), 0.02f) << "the pill's red words";
  // Past the wall, the finish line where the round's gate will stand.
  float finish = Core().currStage->finishDist();
  LookAt({0, 0, finish - 4});
  Picture end = Take("editor_finish");
  eng::ui::Rect line = Around({0, 0, finish}, {3.4f, 0.45f});
  EXPECT_GT(end.Share(line, Light), 0.35f);
  EXPECT_GT(end.Share(line, [](int r, int g, int b) { return r + g + b < 90; }), 0.35f);
}

TEST_F(EditorPictures, TheLeaveQuestionAndTheRussianLayout) {
  BuildLevel();
  LookAt({0, 0, 16});
  uitest::Tap(*engine, Obj("MenuButton"));
  Frames(40);
  ASSERT_TRUE(Core().di_Confirm->IsOpen());
  Picture ask = Take("editor_leave_question");
  auto green = [](int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 20; };
  auto blue = [](int r, int, int b) { return b > 180 && b > r + 60; };
  EXPECT_GT(ask.Share(Box(Obj("YesButton")), green), 0.3f);
  EXPECT_GT(ask.Share(Box(Obj("NoButton")), blue), 0.3f);
  EXPECT_GT(ask.Share(Box(Obj("Question")), Light), 0.3f) << "on the light panel";
  uitest::Tap(*engine, Obj("NoButton"));

  // The longer Russian words keep to their boxes.
  Locale::loc = "ru";
  engine->scenes().Load("a_map_editor");
  Frames(3);
  BuildLevel();
  LookAt({0, 0, 16});
  Picture ru = Take("editor_ru");
  for (const char* name : {"SaveButton", "UndoButton", "ToolKitHUD"})
    EXPECT_LT(Box(Obj(name)).max.x, float(ru.w) + 0.5f) << name;
  // The scene's own words (the kits' panels and plates are theirs to fit).
  auto kits = [](const eng::Transform* t) {
    for (; t; t = t->parent())
      if (t->sceneObject().name == "ToolKitHUD" || t->sceneObject().name == "ToolStrip")
        return true;
    return false;
  };
  for (const auto* t : engine->scene().FindAll<eng::ui::Text>()) {
    if (t->text.empty() || kits(&t->transform())) continue;
    glm::vec2 box = t->sceneObject().GetComponent<eng::ui::RectTransform>()->Size();
    glm::vec2 need = t->PreferredSize();
    EXPECT_LE(need.x, box.x + 1) << t->text;
    EXPECT_LE(need.y, box.y + 1) << t->text;
  }
  Locale::loc = "en";
}

}  // namespace
