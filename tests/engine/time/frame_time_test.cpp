// The frame clocks as a fixed-step run sees them.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "support/engine_fixture.h"

namespace {

// Must equal the step of the fixture's clock, since the expected times below are multiples of it.
constexpr double Step = 1.0 / 60.0;

TEST_F(EngineTest, FixedStepClockAdvancesOneStepPerFrame) {
  BootEmpty();
  EXPECT_EQ(eng::Time::frameCount(), 0);
  EXPECT_DOUBLE_EQ(eng::Time::realtimeSinceStartup(), 0.0);

  Frames(1);
  EXPECT_EQ(eng::Time::frameCount(), 1);
  EXPECT_DOUBLE_EQ(eng::Time::realtimeSinceStartup(), Step);
  // The first frame has no previous one to measure from.
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.0f);

  // 1 + 59 frames make one second; the tolerance absorbs rounding from repeated adding.
  Frames(59);
  EXPECT_EQ(eng::Time::frameCount(), 60);
  EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 1.0, 1e-9);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), float(Step));
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), float(Step));
  EXPECT_NEAR(eng::Time::smoothDeltaTime(), Step, 1e-6);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(EngineTest, LongHitchShowsInTheRealDeltaAndIsCappedInTheScaledOne) {
  BootEmpty();
  Frames(2);
  // The jump falls between the second and third frames, so the third measures 2 s plus its own
  // step, about 2.017 s.
  clock().Skip(2.0);
  Frames(1);
  const eng::FrameTime& t = engine().time();
  EXPECT_NEAR(t.unscaledDeltaTime, 2.0 + Step, 1e-5);
  EXPECT_FLOAT_EQ(t.deltaTime, t.maximumDeltaTime);
  // Real time keeps the whole jump, 3 steps plus 2 s; only the scaled delta is capped.
  EXPECT_NEAR(t.realtimeSinceStartup, 3 * Step + 2.0, 1e-9);
  // Smoothing follows the jump only part of the way.
  EXPECT_GT(t.smoothDeltaTime, float(Step));
  EXPECT_LT(t.smoothDeltaTime, t.deltaTime);
}

TEST_F(EngineTest, ChangingTheStepKeepsTimeContinuous) {
  BootEmpty();
  Frames(3);
  clock().SetStep(0.5);
  // A new step applies to later frames only: the clock still reads 0.05 s, and two steps of 0.5
  // then bring it to 1.05 s.
  EXPECT_NEAR(clock().Now(), 3 * Step, 1e-12);
  Frames(2);
  EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 3 * Step + 1.0, 1e-9);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.5f);
}

TEST_F(EngineTest, TimeScaleChangesOnlyTheScaledDelta) {
  BootEmpty();
  engine().mutableTime().timeScale = 0.5f;
  // More than one frame is needed, as the first has a delta of zero.
  Frames(3);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), float(Step));
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), float(Step) * 0.5f);
}

}  // namespace
