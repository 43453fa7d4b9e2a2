// The camera's closing shot in real rounds, without drawing: where the camera ends after a
// crash and after a win, what it looks at, and that nothing stands between it and the robot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/shapes.h"
#include "src/gameplay/camera_aim.h"
#include "src/gameplay/i_player_model.h"
#include "src/scenes/game_scene.h"
#include "support/round_fixture.h"

namespace {

class ClosingShot : public RoundTest {
protected:
  CameraAim& aim() {
    auto a = scene().FindAll<CameraAim>();
    EXPECT_EQ(a.size(), 1u);
    return *a.front();
  }
  glm::vec3 CameraPos() { return aim().transform().position(); }
  // The first collider other than the robot's that the sight line from the camera towards p
  // passes through, or an empty name. The line stops half a unit short: the robot ends its
  // run a little into the block it hits.
  std::string InTheWay(glm::vec3 p) {
    glm::vec3 from = CameraPos();
    p -= glm::normalize(p - from) * 0.5f;
    for (eng::Collider* c : scene().FindAll<eng::Collider>()) {
      if (!c->sceneObject().activeInHierarchy() || c->CompareTag("Player")) continue;
      eng::WorldShape shape = c->GetWorldShape();
      for (int i = 0; i <= 100; ++i) {
        eng::WorldShape dot;
        dot.a = glm::mix(from, p, float(i) / 100);
        dot.radius = 0.05f;
        if (eng::Overlaps(dot, shape)) return c->sceneObject().name;
      }
    }
    return {};
  }
  // After the drift's 3 s: the camera at the closing offset from the framed point (as far as
  // the blend got: its task's last step is a frame short of 1) and looking straight at it.
  void ExpectSettledOn(const glm::vec3& offset) {
    CameraAim& a = aim();
    EXPECT_EQ(a.camState, CAMERA_STATE::GAME_OVER);
    EXPECT_GT(a.mlerpGameOver, 0.98f);
    glm::vec3 end = glm::mix(a.prevPos, a.interLocator - offset, a.mlerpGameOver);
    EXPECT_LT(glm::distance(CameraPos(), end), 0.02f);
    EXPECT_LT(glm::distance(end, a.interLocator - offset), 0.25f);
    glm::vec3 look = a.transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(look, glm::normalize(a.interLocator - CameraPos())), 0.999f);
  }
  // 3.5 s after the robot broke apart at crash.
  void ExpectTheWreckShot(glm::vec3 crash) {
    Frames(210);
    ExpectSettledOn(aim().startPosB);
    EXPECT_FALSE(aim().closingAfterWin);
    // The framed point is where the robot broke apart, at its middle's height.
    glm::vec3 framed = aim().interLocator;
    EXPECT_NEAR(framed.x, crash.x, 0.2f);
    EXPECT_NEAR(framed.z, crash.z, 0.05f);
    EXPECT_GT(framed.y, crash.y + 0.5f);
    // From behind and above, with nothing the robot may have hit in the way.
    glm::vec3 cam = CameraPos();
    EXPECT_LT(cam.z, crash.z - 3);
    EXPECT_GT(cam.y, crash.y + 4);
    EXPECT_EQ(InTheWay(framed), "");
    EXPECT_EQ(InTheWay(crash + glm::vec3(0, 0.2f, 0)), "") << "the wreck on the road";
  }
};

TEST_F(ClosingShot, AfterACrashTheCameraLooksDownAtTheWreckFromBehindTheBlock) {
  Open("101.json");
  auto blocks = ItemsOfType("BLOCK");
  ASSERT_FALSE(blocks.empty());
  glm::vec3 block = blocks.front();
  ASSERT_FALSE(DriveTo(
      block.z + 3, [&](float) { return block.x; }, 900));
  ASSERT_EQ(impacts, 1);
  ExpectTheWreckShot(ctx().PlayerModel->position());
}

// Shot by the boss at the stop, the camera starts from the fight's framing far behind.
TEST_F(ClosingShot, ShotByTheBossTheCameraLooksDownAtTheWreckFromBehind) {
  Open("101.json");
  ReachTheStop();
  for (int i = 0; i < 900 && gameOverFalse == 0; ++i) Frames(1);
  ASSERT_EQ(gameOverFalse, 1) << "the boss shoots a robot with no balls";
  ASSERT_EQ(impacts, 0);
  ExpectTheWreckShot(ctx().PlayerModel->position());
}

// A round steered by held buttons: the camera follows the player object that the button
// model moves, so its wreck is framed the same way.
TEST_F(ClosingShot, AfterACrashInAButtonsRoundTheCameraFramesTheWreckToo) {
  GameScene::control = GameScene::RoundControl::Buttons;
  Open("101.json");
  GameScene::control = GameScene::RoundControl::Touch;
  auto blocks = ItemsOfType("BLOCK");
  ASSERT_FALSE(blocks.empty());
  Frames(30);
  ctx().PlayerModel->SetPos({blocks.front().x, 0, blocks.front().z - 6});
  for (int i = 0; i < 120 && impacts == 0; ++i) Frames(1);
  ASSERT_EQ(impacts, 1);
  ExpectTheWreckShot(ctx().PlayerModel->position());
}

TEST_F(ClosingShot, AfterAWinTheCameraSwingsWideToTheDancingRobotsFace) {
  Open("101.json");
  GiveBalls(40);
  ReachTheStop();
  StripArmour();
  glm::vec3 robot = ctx().PlayerModel->position();
  // Taps until the boss is beaten; the camera never comes close to the robot on its way.
  float nearest = 1e9f;
  for (int i = 0; i < 1200 && gameOverTrue == 0; ++i) Tap();
  ASSERT_EQ(gameOverTrue, 1);
  for (int i = 0; i < 210; ++i) {
    Frames(1);
    nearest = std::min(nearest, glm::distance(CameraPos(), aim().interLocator));
  }
  ExpectSettledOn(*aim().startPosBVictory);
  EXPECT_TRUE(aim().closingAfterWin);
  EXPECT_GT(nearest, 4.0f);
  glm::vec3 framed = aim().interLocator;
  EXPECT_NEAR(framed.x, robot.x, 0.2f);
  EXPECT_NEAR(framed.z, robot.z, 0.05f);
  EXPECT_GT(framed.y, robot.y + 0.5f) << "the robot's middle, not its wheel";
  // In front of the robot, which faces down the road towards where the boss was.
  glm::vec3 cam = CameraPos();
  EXPECT_GT(cam.z, robot.z + 2);
  EXPECT_GT(cam.y, robot.y + 1);
  EXPECT_EQ(InTheWay(framed), "");
}

TEST_F(ClosingShot, OneOffsetServesBothResultsUnlessTheWinHasItsOwn) {
  BootEmpty();
  auto& cam = scene().CreateObject("cam").AddComponent<CameraAim>();
  cam.startPosB = {1, 2, 3};
  struct Case {
    bool hasVictoryOffset, victory;
    glm::vec3 expect;
  } cases[] = {
      {false, false, {1, 2, 3}},
      {false, true, {1, 2, 3}},
      {true, false, {1, 2, 3}},
      {true, true, {4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hasVictoryOffset << c.victory);
    cam.startPosBVictory.reset();
    if (c.hasVictoryOffset) cam.startPosBVictory = glm::vec3(4, 5, 6);
    cam.EnterGameOver(c.victory);
    EXPECT_EQ(cam.ClosingOffset(), c.expect);
  }
}

}  // namespace
