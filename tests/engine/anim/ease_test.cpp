/*
 * Checks the easing functions by value: exact ends for the whole range of curves, then known
 * midpoints, overshoot and bounds for chosen ones.
 */
#include "engine/anim/ease.h"

#include <gtest/gtest.h>

namespace {

using eng::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The walk by integer relies on the enumerators being consecutive, with Linear first and
  // InOutBounce last; a curve placed outside that range would not be checked.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    EXPECT_EQ(eng::EaseValue(Ease(e), 0), 0) << e;
    EXPECT_EQ(eng::EaseValue(Ease(e), 1), 1) << e;
    // Near the ends the curves are continuous with the exact end values.
    EXPECT_NEAR(eng::EaseValue(Ease(e), 1e-6f), 0, 0.01) << e;
    EXPECT_NEAR(eng::EaseValue(Ease(e), 1 - 1e-6f), 1, 0.01) << e;
  }
}

TEST(Ease, ShapesDiffer) {
  EXPECT_NEAR(eng::EaseValue(Ease::Linear, 0.3f), 0.3f, 1e-6);
  EXPECT_NEAR(eng::EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(eng::EaseValue(Ease::InQuad, 0.5f), 0.25f, 1e-6);
  EXPECT_NEAR(eng::EaseValue(Ease::InOutCubic, 0.5f), 0.5f, 1e-6);
  EXPECT_GT(eng::EaseValue(Ease::OutBack, 0.7f), 1);  // overshoots
  EXPECT_LT(eng::EaseValue(Ease::InBack, 0.2f), 0);   // winds up
  EXPECT_GT(eng::EaseValue(Ease::OutElastic, 0.1f), 1);
  for (float t = 0; t <= 1; t += 0.01f) {
    float b = eng::EaseValue(Ease::OutBounce, t);
    EXPECT_GE(b, 0) << t;
    EXPECT_LE(b, 1 + 1e-6) << t;
  }
}

}  // namespace
