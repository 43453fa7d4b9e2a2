#include "engine/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using eng::AnimationCurve;
using eng::WrapMode;

TEST(AnimationCurve, HermiteUsesTheTangents) {
  // Flat tangents: smoothstep between the keys.
  AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6);
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6);
  // Tangents equal to the slope: a straight line.
  AnimationCurve line({{0, 0, 2, 2}, {2, 4, 2, 2}});
  EXPECT_NEAR(line.Evaluate(0.5f), 1, 1e-6);
  EXPECT_NEAR(line.Evaluate(1.5f), 3, 1e-6);
  // A steep out tangent makes the curve rise above the line early on.
  AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
  EXPECT_GT(steep.Evaluate(0.25f), 0.5f);
  // An infinite tangent holds the value until the next key.
  float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurve, HelpersAndDegenerateCurves) {
  EXPECT_NEAR(AnimationCurve::Linear(0, 10, 4, 30).Evaluate(1), 15, 1e-5);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 2);
  EXPECT_NEAR(ease.Evaluate(0.5f), 1, 1e-6);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f * 2);  // slow start
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_EQ(AnimationCurve({{2, 9, 0, 0}}).Evaluate(-5), 9);
  // Keys given out of order are sorted; a key at an existing time replaces it.
  AnimationCurve c({{1, 1, 0, 0}, {0, 0, 0, 0}});
  c.AddKey(1, 3);
  ASSERT_EQ(c.length(), 2u);
  EXPECT_EQ(c.Evaluate(1), 3);
}

TEST(AnimationCurve, WrapModesPastTheEnds) {
  AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 1);  // keys from t=1 to t=3
  struct Case {
    WrapMode mode;
    float t, expected;
  };
  const Case cases[] = {
      {WrapMode::Clamp, 10, 1},
      {WrapMode::Clamp, -10, 0},
      {WrapMode::Loop, 3.5f, 0.25f},
      {WrapMode::Loop, 0.5f, 0.75f},
      {WrapMode::Loop, 7, 0},
      {WrapMode::PingPong, 3.5f, 0.75f},
      {WrapMode::PingPong, 5.5f, 0.25f},
      {WrapMode::PingPong, 0.5f, 0.25f},
  };
  for (const Case& k : cases) {
    c.SetWrap(k.mode);
    EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5) << "mode " << int(k.mode) << " t " << k.t;
  }
  // The two ends wrap independently.
  c.preWrapMode = WrapMode::Clamp;
  c.postWrapMode = WrapMode::Loop;
  EXPECT_NEAR(c.Evaluate(0), 0, 1e-6);
  EXPECT_NEAR(c.Evaluate(4), 0.5f, 1e-5);
}

}  // namespace
