/*
 * Runs the small decorative components of the road and town for a number of frames each and
 * compares their motion with simple formulas or bounds. Most tests place one component on an
 * object in an empty scene, set its tuning, and read the object's transform or the component's own
 * state afterwards. The spinners also depend on the global round flag, so those tests set it first
 * and clear it at the end.
 */
#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "engine/physics/rigidbody.h"
#include "src/core/g.h"
#include "src/gameplay/anm_torso_rotate.h"
#include "src/gameplay/balls_toy.h"
#include "src/gameplay/force_push.h"
#include "src/gameplay/rotator.h"
#include "src/gameplay/town_plx_move.h"
#include "support/engine_fixture.h"

namespace {

TEST_F(EngineTest, RotatorTurnsOnlyOnceTheRoundHasStarted) {
  BootEmpty();
  G::isRoundStarted = false;
  auto& o = scene().CreateObject("spinner");
  o.transform().SetPosition({0, 0, 2});
  auto& r = o.AddComponent<rotator>();
  r.angular = 60;
  Frames(10);
  EXPECT_FLOAT_EQ(r.angle(), 40.0f);  // its start phase: 20 x z
  EXPECT_EQ(o.transform().localRotation, glm::quat(1, 0, 0, 0));
  G::isRoundStarted = true;
  Frames(60);
  // A second at 60 degrees per second on top of the start phase: 40 + 60 = 100. The ten frames
  // before the round added nothing.
  EXPECT_NEAR(r.angle(), 100.0f, 0.5f);
  G::isRoundStarted = false;
}

TEST_F(EngineTest, TorsoSwayStaysWithinItsAmplitude) {
  BootEmpty();
  auto& o = scene().CreateObject("torso");
  auto& a = o.AddComponent<AnmTorsoRotate>();
  a.gradAmp = 20;
  a.rotateSpeed = 40;
  float maxYaw = 0;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    // The yaw is read off the turned forward vector: atan2(x, z) is 0 along +z and grows towards
    // +x.
    glm::vec3 fwd = o.transform().localRotation * glm::vec3(0, 0, 1);
    maxYaw = std::max(maxYaw, std::abs(glm::degrees(std::atan2(fwd.x, fwd.z))));
  }
  // The lower limit keeps a torso that never moves from passing; the upper one is the amplitude of
  // 20 with a little room for rounding.
  EXPECT_GT(maxYaw, 1.0f);
  EXPECT_LE(maxYaw, 20.01f);
}

TEST_F(EngineTest, AxesSpinnerTurnsByItsRatesAndMayWaitForTheRound) {
  BootEmpty();
  G::isRoundStarted = false;
  auto yaw = [](const eng::SceneObject& o) {
    glm::vec3 fwd = o.transform().localRotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(fwd.x, fwd.z));
  };
  auto& free = scene().CreateObject("free");
  free.AddComponent<rotator_axes>().angular = {0, 30, 0};
  auto& waiting = scene().CreateObject("waiting");
  auto& w = waiting.AddComponent<rotator_axes>();
  w.angular = {0, 30, 0};
  // With this flag set the spinner waits for G::isRoundStarted; without it, it turns from the
  // first frame.
  w.ignorePauseGame = true;
  Frames(1);
  // Measured from after the first frame, so the turn made in that frame does not count towards the
  // second that follows.
  const float free0 = yaw(free);
  Frames(60);  // a second
  EXPECT_NEAR(yaw(free) - free0, 30.0f, 0.5f);
  EXPECT_EQ(waiting.transform().localRotation, glm::quat(1, 0, 0, 0));
  G::isRoundStarted = true;
  Frames(60);
  EXPECT_NEAR(yaw(waiting), 30.0f, 0.5f);
  G::isRoundStarted = false;
}

TEST_F(EngineTest, DebrisIsPushedForwardSlightlyUpAndToASide) {
  BootEmpty();
  // The push has random parts, so twenty pieces are tried against its limits.
  for (int i = 0; i < 20; ++i) {
    auto& o = scene().CreateObject("piece");
    o.transform().SetLocalEulerAngles({0, 90, 0});  // its forward is +x
    auto& body = o.AddComponent<eng::Rigidbody>();
    body.mass = 2;
    // Without gravity the upward speed comes from the push alone.
    body.useGravity = false;
    o.AddComponent<forcePush>();
    Frames(1);
    // (forward + up 0.3 r1 + right 0.5 (2 r2 - 1)) x 10 (1 + r3), over the mass.
    glm::vec3 v = body.velocity;
    // The forward part is 10 to 20, over a mass of 2: 5 to 10 along x. Upwards it is at most 0.3 x
    // 20 / 2 = 3, and sideways, which is along z here, at most 0.5 x 20 / 2 = 5.
    EXPECT_GE(v.x, 5.0f - 0.1f);
    EXPECT_LE(v.x, 10.0f + 0.1f);
    EXPECT_GE(v.y, -0.1f);
    EXPECT_LE(v.y, 3.0f + 0.1f);
    EXPECT_LE(std::abs(v.z), 5.0f + 0.1f);
    scene().Destroy(o);
  }
  EXPECT_FLOAT_EQ(scene().CreateObject("post").AddComponent<CStolb>().radius, 0.5f);
}

TEST_F(EngineTest, ParallaxCameraFollowsASmallShareOfTheMainCamerasTravel) {
  BootEmpty();
  auto& main = scene().CreateObject("main");
  main.transform().SetPosition({1, 2, 3});
  auto& back = scene().CreateObject("back");
  auto& plx = scene().CreateObject("plx").AddComponent<Town_PlxMove>();
  // Both cameras are set before the first frame, in which the back camera takes over the main
  // camera's position as its starting point.
  plx.mainCamera = &main;
  plx.backCamera = &back;
  Frames(1);
  EXPECT_EQ(back.transform().position(), glm::vec3(1, 2, 3));
  // The main camera travels (100, 50, 1000). The back camera follows with 1 percent across and up,
  // giving 1 and 0.5, and 0.3 percent along the road, giving 3.
  main.transform().SetPosition({101, 52, 1003});
  Frames(1);
  glm::vec3 p = back.transform().position();
  EXPECT_NEAR(p.x, 1 + 1.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2 + 0.5f, 1e-4f);
  EXPECT_NEAR(p.z, 3 + 3.0f, 1e-4f);
}

TEST_F(EngineTest, BouncingDiscsStayInTheirSquareAndPushEachOtherApart) {
  BootEmpty();
  auto& toy = scene().CreateObject("toy").AddComponent<balls>();
  toy.count = 10;
  Frames(1);
  // The list holds two discs more than count asks for.
  ASSERT_EQ(toy.list.size(), 12u);
  EXPECT_FLOAT_EQ(toy.list[0].pos.x, 5);
  EXPECT_FLOAT_EQ(toy.list[1].pos.x, 10);
  EXPECT_EQ(toy.list[1].id, toy.list[0].id + 1);
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    for (const TT& t : toy.list) {
      ASSERT_GE(t.pos.x, 0);
      ASSERT_LE(t.pos.x, balls::Side);
      ASSERT_GE(t.pos.z, 0);
      ASSERT_LE(t.pos.z, balls::Side);
    }
  }
  // Two discs laid over each other are pushed apart along the line between them.
  balls pair;
  pair.list.resize(2);
  pair.list[0].pos = {10, 0, 10};
  pair.list[1].pos = {10.1f, 0, 10};
  // Both discs start at rest, so the signs checked below come from the push alone: the left disc
  // goes left, the right one right.
  pair.list[0].dir = pair.list[1].dir = {0, 0, 0};
  // Called directly, since this pair belongs to no scene that would run its frames.
  pair.Step(0.001f);
  EXPECT_LT(pair.list[0].dir.x, 0);
  EXPECT_GT(pair.list[1].dir.x, 0);
}

}  // namespace
