#include <gtest/gtest.h>

#include "engine/object/euler.h"
#include "engine/object/scene.h"
#include "src/gameplay/camera_aim.h"
#include "src/gameplay/camera_jitter.h"
#include "support/engine_fixture.h"

namespace {

class CameraAimTest : public EngineTest {
protected:
  void SetUp() override {
    BootEmpty();
    player = &scene().CreateObject("player");
    auto& cam = scene().CreateObject("cam");
    aim = &cam.AddComponent<CameraAim>();
    aim->locator = player;
    aim->XFollowRad = 3;
    aim->XFollowWeight = 2;
    aim->ZFollowWeight = 0.1f;
    aim->startPos = {0, -4, 6};
    aim->startRot = {20, 0, 0};
    aim->startPosFight = {0, -6, 10};
    aim->startRotFight = {15, 0, 0};
    Frames(1);  // Start: interLocator = the player's position (origin)
  }
  eng::SceneObject* player = nullptr;
  CameraAim* aim = nullptr;
};

TEST_F(CameraAimTest, SideFollowIgnoresSmallOffsetsAndCatchesUpFasterFurtherOut) {
  struct Case {
    float playerX, dt, expectX;
  } cases[] = {
      {0.1f, 0.1f, 0.0f},    // a = 0.033 < 0.05: no side move
      {1.5f, 0.1f, 0.15f},   // a = 0.5, factor 0.5 * 2 * 0.1 = 0.1
      {-3.0f, 0.1f, -0.6f},  // a = 1, factor 0.2
      {2.0f, 5.0f, 2.0f},    // a long frame snaps instead of overshooting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerX);
    aim->interLocator = {0, 0, 0};
    player->transform().SetPosition({c.playerX, 0, 0});
    aim->Solve(c.dt);
    EXPECT_NEAR(aim->interLocator.x, c.expectX, 1e-5f);
  }
}

TEST_F(CameraAimTest, ForwardFollowAndHalfGapPlacement) {
  aim->interLocator = {0, 0, 0};
  aim->transform().SetPosition({0, 0, 0});
  player->transform().SetPosition({0, 0, 10});
  aim->Solve(0.1f);  // factor 0.1 * 50 * 0.1 = 0.5
  EXPECT_NEAR(aim->interLocator.z, 5.0f, 1e-5f);
  // Halfway from the origin to interLocator - startPos = (0, 4, -1).
  glm::vec3 p = aim->transform().position();
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, -0.5f, 1e-5f);
  glm::quat r = aim->transform().rotation();
  EXPECT_NEAR(glm::dot(r, eng::EulerDegrees({20, 0, 0})), 1.0f, 1e-5f);
  // A positive pitch looks down the road.
  glm::vec3 fwd = r * glm::vec3(0, 0, 1);
  EXPECT_LT(fwd.y, 0.0f);
  EXPECT_GT(fwd.z, 0.0f);
}

TEST_F(CameraAimTest, FightFramingIsCentredOnTheRoad) {
  player->transform().SetPosition({2.5f, 0, 30});
  aim->interLocator = {2.5f, 0, 30};
  aim->camState = CAMERA_STATE::FIGHT;
  aim->mlerpFight = 1;
  aim->Solve(1.0f / 60);
  EXPECT_NEAR(aim->transform().position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(aim->transform().position().z, 20.0f, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(aim->transform().rotation(), eng::EulerDegrees({15, 0, 0}))), 1.0f,
              1e-5f);
}

TEST_F(CameraAimTest, GameOverDriftsFromWhereTheCameraWas) {
  aim->camState = CAMERA_STATE::FIGHT;
  aim->mlerpFight = 0.5f;
  player->transform().SetPosition({1, 0, 40});
  aim->interLocator = {1, 0, 40};
  aim->Solve(1.0f / 60);
  glm::vec3 midBlend = aim->transform().position();
  aim->EnterGameOver();
  EXPECT_EQ(aim->camState, CAMERA_STATE::GAME_OVER);
  EXPECT_EQ(aim->prevPos, midBlend);
  aim->mlerpGameOver = 0;
  aim->Solve(0);
  // With no blend yet: halfway between where it is and where it was, i.e. it stays.
  EXPECT_NEAR(glm::distance(aim->transform().position(), midBlend), 0.0f, 1e-4f);
  // The blend runs for 3 s as t squared.
  Frames(90);
  EXPECT_NEAR(aim->mlerpGameOver, 0.25f, 0.03f);
}

TEST_F(EngineTest, CameraJitterStrongShakeFadesOverTheLastSecond) {
  BootEmpty();
  CameraJitter::JitIt(1);  // no shaker yet: nothing happens
  auto& inner = scene().CreateObject("inner");
  inner.transform().localPosition = {0, 1, 0};
  auto& jit = inner.AddComponent<CameraJitter>();
  Frames(2);
  EXPECT_EQ(jit.jitLerp, 0.0f);
  CameraJitter::JitIt(2.0f);
  CameraJitter::JitIt(0.5f);  // adds to the running shake
  EXPECT_FLOAT_EQ(jit.jitTime, 2.5f);
  Frames(60);  // 1 s in: 1.5 s left
  EXPECT_EQ(jit.jitLerp, 1.0f);
  // The strong layer moves the camera noticeably (radius 0.5, smoothing 0.16).
  EXPECT_GT(glm::distance(inner.transform().localPosition, glm::vec3(0, 1, 0)), 0.01f);
  Frames(60);  // 0.5 s left
  EXPECT_NEAR(jit.jitLerp, 0.5f, 0.02f);
  Frames(60);
  EXPECT_EQ(jit.jitLerp, 0.0f);
  // The light layer with its defaults barely moves at all.
  Frames(30);
  scene().Destroy(inner);
  Frames(1);
  EXPECT_EQ(CameraJitter::jitCam, nullptr);
}

TEST(JitLayerTest, DrawsAFreshPointEachStepAndSmoothsTowardsThePrevious) {
  JitLayer strong(0.5f, 0.01f, 400);
  glm::vec3 prev = strong.solve(1.0);
  EXPECT_EQ(prev, glm::vec3(0));  // the first output smooths towards the start point
  glm::vec3 drawn = strong.tPos;
  EXPECT_NEAR(glm::length(drawn), 0.5f, 1e-5f);
  glm::vec3 out = strong.solve(1.016);
  EXPECT_NEAR(glm::distance(out, 0.16f * drawn), 0.0f, 1e-5f);
  EXPECT_NE(strong.tPos, drawn);
}

}  // namespace
