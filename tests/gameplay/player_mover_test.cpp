/*
 * Steps a bare PlayerMover frame by frame to check how its forward speed ramps up and how finger
 * input turns into sideways motion. A last test puts the component in a scene without a round and
 * checks that it switches itself off. The ramp test and the scene fixture share one tuning, which
 * is handed over before the first step or frame.
 */
#include "src/gameplay/player_mover.h"

#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "support/engine_fixture.h"

namespace {

BotInfo Tuning() {
  BotInfo b;
  b.BaseSpeed = 10;
  b.BaseAccel = 0.5f;
  b.LongTapVSpeedAdd = 2;
  b.ShiftTension = 3;
  return b;
}

TEST(PlayerMoverRamp, ReachesFullRampAfterTwoSecondsAndFollowsTheTarget) {
  PlayerMover m;
  m.botInfo = Tuning();
  const float dt = 1.0f / 60;
  struct Probe {
    // The ramp grows by BaseAccel x time: 30 frames of 1/60 s at 0.5 per second give 0.25, 120
    // frames give 1, and there it stays.
    int frame;
    float ramp;
  } probes[] = {{30, 0.25f}, {60, 0.5f}, {119, 119 / 120.0f}, {120, 1.0f}, {600, 1.0f}};
  int f = 0;
  float z = 0;
  for (const Probe& p : probes) {
    // The frame counter carries over between probes, so the second probe adds only frames 30 to 59
    // to the same ride.
    for (; f < p.frame; ++f) {
      float before = m.position().z;
      m.ForwardStep(dt);
      // Position advances by the new speed.
      EXPECT_NEAR(m.position().z - before, m.levelSpeed() * dt, 1e-5f);
      z = m.position().z;
    }
    EXPECT_NEAR(m.speedBase01(), p.ramp, 1e-4f) << "frame " << p.frame;
  }
  // Long after the ramp the speed settles on cruising speed plus the added speed.
  EXPECT_NEAR(m.levelSpeed(), 12.0f, 1e-3f);
  EXPECT_GT(z, 0.0f);
}

TEST(PlayerMoverRamp, SteeringIsTheMidpointOfTheOldValueAndTheFingerVelocity) {
  PlayerMover m;
  m.mul = 600;
  // (0 + 0.02) / 2 = 0.01.
  m.OnInput(GAME_BUTTON::MAIN, true, 0.02f);
  EXPECT_FLOAT_EQ(m.shiftDir(), 0.01f);
  m.OnInput(GAME_BUTTON::LEFT, true, 1.0f);  // other buttons are ignored
  m.OnInput(GAME_BUTTON::RIGHT, false, 1.0f);
  EXPECT_FLOAT_EQ(m.shiftDir(), 0.01f);
  m.OnInput(GAME_BUTTON::MAIN, false, 0);  // a still or lifted finger halves it
  EXPECT_FLOAT_EQ(m.shiftDir(), 0.005f);
  // Sideways travel is mul x shiftDir x dt: 600 x 0.005 x 0.1 = 0.3.
  m.LateralStep(0.1f);
  EXPECT_FLOAT_EQ(m.position().x, 600 * 0.005f * 0.1f);
}

class PlayerMoverScene : public EngineTest {
protected:
  void SetUp() override {
    BootEmpty();
    // The pause flag is a global that outlives the scene, so it is cleared both here and in
    // TearDown.
    G::isPause = false;
    auto& o = scene().CreateObject("player");
    mover = &o.AddComponent<PlayerMover>();
    mover->botInfo = Tuning();
    Frames(1);  // Start without a round context: disabled
  }
  void TearDown() override { G::isPause = false; }
  PlayerMover* mover = nullptr;
};

TEST_F(PlayerMoverScene, WithoutARoundContextItDisablesItself) { EXPECT_FALSE(mover->enabled()); }

}  // namespace
