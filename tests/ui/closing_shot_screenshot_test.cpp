// The closing shot as a player sees it: a real round drawn by the GL renderer, pictures taken
// after the robot crashes into a block and after it beats the boss, while the camera drifts
// (just before the result window opens) and once it has settled (with the window closed, to
// see the shot under it). The probes ask where the robot's pieces land on the screen and for
// its colours there, and that no obstacle fills the frame. With MONOWHEEL_SHOT_DIR set, the
// pictures are kept there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "picture_fixture.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/camera_aim.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/round_templates.h"
#include "src/stage/stage.h"
#include "src/stage/stage_manager.h"
#include "src/ui/ui_manager.h"

namespace {

// The robot's orange shell, lit or in shade; a block's orange has more blue in it.
bool Shell(int r, int g, int b) {
  return r > 120 && g > r * 45 / 100 && g < r * 72 / 100 && b < r / 5;
}
// The white helmet, lit or in the bluish shade (the sky's white is blue and green).
bool Helmet(int r, int g, int b) {
  return r > 150 && g > 150 && b > 150 && b - r < 35 && std::abs(g - r) < 15;
}
// The black tyre (the road is a lighter blue grey).
bool Tyre(int r, int g, int b) { return r < 75 && g < 75 && b < 85 && std::abs(b - r) < 20; }
// The glowing cyan eyes on the dark visor.
bool Eyes(int r, int g, int b) { return r < 160 && g > 180 && b > 190; }
bool RobotColour(int r, int g, int b) { return Shell(r, g, b) || Helmet(r, g, b) || Tyre(r, g, b); }
// A block's face.
bool Block(int r, int g, int b) {
  return r > 100 && b >= r * 20 / 100 && b < r * 40 / 100 && g > r * 35 / 100 && g < r * 60 / 100;
}

class ClosingShotPictures : public PictureTest {
protected:
  void Open() {
    ConfDB::Reset();
    ConfDB::stat = UserStatInfo{};
    ConfDB::SaveStat(false);
    ConfDB::LoadConfigsAndSave();
    G::isTutorEnable = false;
    G::isEditMode = false;
    StageManager::Init(false);
    G::stageFileName = StageManager::currStageFileName();
    engine->Boot("a_game");
    Frames(2);
    ASSERT_TRUE(GameContext::Instance);
    aim = engine->scene().Find("CameraRig")->GetComponent<CameraAim>();
    ASSERT_TRUE(aim);
  }
  GameContext& ctx() { return *GameContext::Instance; }
  glm::vec3 ToScreen(glm::vec3 world) {
    return eng::Camera::Main(engine->scene())->WorldToScreenPoint(world, engine->screen());
  }
  // The screen points of the drawn parts under an object; with onRoad, only those still on
  // the road deck (pieces of a wreck may fall off its edges).
  std::vector<glm::vec3> PartsOnScreen(const eng::SceneObject& root, bool onRoad = false) {
    std::vector<glm::vec3> pts;
    for (auto* r : root.GetComponentsInChildren<eng::MeshRenderer>(false)) {
      glm::vec3 p = r->sceneObject().transform().position();
      if (!onRoad || (std::abs(p.x) <= RoundTemplates::RoadHalfWidth && p.y > -0.5f))
        pts.push_back(ToScreen(p));
    }
    return pts;
  }
  eng::ui::Rect Whole() const {
    return {{0, 0}, {float(engine->screen().width), float(engine->screen().height)}};
  }
  // The middle part of the screen: a fifth of its width in from either side and a sixth of
  // its height.
  eng::ui::Rect Middle() const {
    float w = float(engine->screen().width), h = float(engine->screen().height);
    return {{w * 0.2f, h / 6}, {w * 0.8f, h * 5 / 6}};
  }
  static bool Inside(eng::ui::Rect box, glm::vec3 p) { return p.z > 1 && box.Contains(p); }
  static eng::ui::Rect Around(const std::vector<glm::vec3>& pts, float margin) {
    eng::ui::Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const glm::vec3& p : pts) {
      box.min = glm::min(box.min, glm::vec2(p) - margin);
      box.max = glm::max(box.max, glm::vec2(p) + margin);
    }
    return box;
  }
  static eng::ui::Rect Near(glm::vec3 p, float r) { return {glm::vec2(p) - r, glm::vec2(p) + r}; }
  // The result window is drawn over the middle of the scene; the shot under it is what the
  // camera framed.
  Picture TakeUnderTheWindow(const std::string& name) {
    UIManager::OpenWin(WINDOW::__end);
    Frames(1);
    return Take(name);
  }

  CameraAim* aim = nullptr;
};

TEST_F(ClosingShotPictures, AfterACrashTheCameraFramesTheWreck) {
  Open();
  // The first block well down the road, ridden into head-on: the robot is put just before
  // it, and the camera where its follow would have brought it.
  glm::vec3 block{0, 0, -1};
  const Stage& stage = *ctx().CurrStage;
  for (int i = 0; i < 64 && block.z < 0; ++i)
    for (const auto& h : stage.section(i).ItemList)
      if (h->cfg && h->cfg->item_type == "BLOCK" && h->pos.z > 40 && block.z < 0) block = h->pos;
  ASSERT_GT(block.z, 0) << "a block on the stage";
  ASSERT_TRUE(FramesUntil([&] { return ctx().TripManager->playerPos().z > block.z - 25; }, 900));
  glm::vec3 at{block.x, 0, block.z - 1.2f};
  ctx().PlayerModel->SetPos(at);
  aim->interLocator = {at.x, aim->interLocator.y, at.z};
  aim->transform().SetPosition(aim->interLocator - aim->startPos);
  ASSERT_TRUE(FramesUntil([&] { return aim->camState == CAMERA_STATE::GAME_OVER; }, 30));
  eng::SceneObject* wreck = engine->scene().Find(RoundTemplates::RobotDebris);
  ASSERT_TRUE(wreck);

  // 1 s on, just before the defeat window: the camera turns towards the wreck.
  Frames(60);
  glm::vec3 framed = ToScreen(aim->interLocator);
  Picture drift = Take("closing_shot_crash_drift");
  ASSERT_FALSE(drift.px.empty());
  EXPECT_TRUE(Inside(Middle(), framed)) << framed.x << ", " << framed.y;
  EXPECT_LT(drift.Share(Whole(), Block), 0.25f) << "no block fills the frame";

  // Settled: the wreck round the middle of the frame, its pieces in sight.
  Frames(150);
  framed = ToScreen(aim->interLocator);
  std::vector<glm::vec3> pieces = PartsOnScreen(*wreck, true);
  Picture settled = TakeUnderTheWindow("closing_shot_crash");
  ASSERT_FALSE(settled.px.empty());
  glm::vec2 centre = Whole().center();
  EXPECT_LT(std::abs(framed.x - centre.x), settled.w * 0.05f);
  EXPECT_LT(std::abs(framed.y - centre.y), settled.h * 0.05f);
  ASSERT_GE(pieces.size(), 3u) << "pieces left on the road";
  size_t inSight = 0, drawn = 0;
  for (const glm::vec3& p : pieces) {
    if (!Inside(Whole(), p)) continue;
    ++inSight;
    if (settled.Share(Near(p, 10), RobotColour) > 0.15f) ++drawn;
  }
  EXPECT_GE(inSight * 3, pieces.size() * 2) << inSight << " of " << pieces.size() << " in sight";
  EXPECT_GE(drawn * 3, inSight * 2) << drawn << " of " << inSight << " not hidden";
  EXPECT_LT(settled.Share(Whole(), Block), 0.25f) << "no block fills the frame";
}

TEST_F(ClosingShotPictures, AfterAWinTheCameraFramesTheDancingRobot) {
  Open();
  // The round plays itself to the boss's end.
  ASSERT_TRUE(FramesUntil([&] { return aim->camState == CAMERA_STATE::GAME_OVER; }, 9000));
  ASSERT_TRUE(aim->closingAfterWin);
  eng::SceneObject* robot = engine->scene().Find("PlayerView");
  ASSERT_TRUE(robot && robot->activeInHierarchy());

  // Just before the victory window: the camera on its way round, the robot whole in sight.
  Frames(140);
  std::vector<glm::vec3> parts = PartsOnScreen(*robot);
  Picture drift = Take("closing_shot_win_drift");
  ASSERT_FALSE(drift.px.empty());
  for (const glm::vec3& p : parts) EXPECT_TRUE(Inside(Whole(), p)) << p.x << ", " << p.y;
  EXPECT_GT(drift.Share(Around(parts, 10), Shell), 0.05f) << "the orange shell";
  EXPECT_GT(drift.Share(Around(parts, 10), Helmet), 0.02f) << "the white helmet";

  // Settled: the robot in the middle, facing the camera, neither tiny nor filling the frame.
  Frames(70);
  parts = PartsOnScreen(*robot);
  Picture settled = TakeUnderTheWindow("closing_shot_win");
  ASSERT_FALSE(settled.px.empty());
  for (const glm::vec3& p : parts) EXPECT_TRUE(Inside(Middle(), p)) << p.x << ", " << p.y;
  eng::ui::Rect box = Around(parts, 10);
  EXPECT_GT(settled.Share(box, Shell), 0.05f) << "the orange shell";
  EXPECT_GT(settled.Share(box, Helmet), 0.02f) << "the white helmet";
  EXPECT_GT(settled.Share(box, Eyes), 0.002f) << "its eyes: the face is towards the camera";
  float tall = box.size().y / float(settled.h);
  EXPECT_GT(tall, 0.2f);
  EXPECT_LT(tall, 0.6f);
}

}  // namespace
