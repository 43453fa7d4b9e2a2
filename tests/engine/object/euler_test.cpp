// The one Euler-angle convention: roll about z first, then pitch about x, then yaw about y.
#include "engine/object/euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

float DegreesBetween(glm::vec3 a, glm::vec3 b) {
  return glm::degrees(
      std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

void ExpectNear(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(EulerDegrees, RollFirstThenPitchThenYaw) {
  const float s35 = std::sin(glm::radians(35.0f)), c35 = std::cos(glm::radians(35.0f));
  const float s10 = std::sin(glm::radians(10.0f)), c10 = std::cos(glm::radians(10.0f));
  struct Case {
    glm::vec3 angles, forward, right;
  } cases[] = {
      // A positive pitch looks down; the roll, applied first, leaves the forward axis alone.
      {{35, 0, 10}, {0, -s35, c35}, {c10, s10 * c35, s10 * s35}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},
      // The roll turns the right axis up, and the yaw about y then leaves it up.
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angles.x << ", " << c.angles.y << ", " << c.angles.z);
    glm::quat q = eng::EulerDegrees(c.angles);
    ExpectNear(q * glm::vec3(0, 0, 1), c.forward, "forward");
    ExpectNear(q * glm::vec3(1, 0, 0), c.right, "right");
  }
  // The other order (roll last) would tilt the right axis 6 degrees away.
  glm::quat rollLast = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1)) *
                       glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0));
  glm::vec3 right = eng::EulerDegrees({35, 0, 10}) * glm::vec3(1, 0, 0);
  EXPECT_NEAR(DegreesBetween(right, rollLast * glm::vec3(1, 0, 0)), 6.0f, 0.1f);
}

TEST(EulerDegrees, AnglesReadBackAsTheyWereWrittenAndKeepTheRotationAtTheLock) {
  const glm::vec3 inRange[] = {{35, 0, 10},      {-68, 40, 0},  {50, -35, 0},
                               {-30, 170, -120}, {89, -10, 45}, {0, 0, 0}};
  for (glm::vec3 a : inRange) {
    SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
    glm::vec3 back = eng::ToEulerDegrees(eng::EulerDegrees(a));
    EXPECT_NEAR(back.x, a.x, 1e-3f);
    EXPECT_NEAR(back.y, a.y, 1e-3f);
    EXPECT_NEAR(back.z, a.z, 1e-3f);
  }
  // Out of range, or pitched straight up or down: other angles, the same rotation.
  const glm::vec3 other[] = {{120, 0, 0}, {90, 30, 20}, {-90, 30, 20}, {10, 200, 190}};
  for (glm::vec3 a : other) {
    SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
    glm::quat q = eng::EulerDegrees(a);
    glm::quat back = eng::EulerDegrees(eng::ToEulerDegrees(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
  }
}

class TransformEuler : public EngineTest {
protected:
  TransformEuler() { BootEmpty(); }
};

TEST_F(TransformEuler, TheTransformTurnsAndReadsByTheSameConvention) {
  eng::Transform& t = scene().CreateObject("o").transform();
  t.SetLocalEulerAngles({35, 0, 10});
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation, eng::EulerDegrees({35, 0, 10}))), 1.0f, 1e-6f);
  glm::vec3 e = t.localEulerAngles();
  EXPECT_NEAR(e.x, 35, 1e-3f);
  EXPECT_NEAR(e.y, 0, 1e-3f);
  EXPECT_NEAR(e.z, 10, 1e-3f);
  // A roll in the object's own frame after the pitch is the same (35, 0, 10).
  eng::Transform& u = scene().CreateObject("u").transform();
  u.SetLocalEulerAngles({35, 0, 0});
  u.Rotate({0, 0, 10});
  EXPECT_NEAR(std::abs(glm::dot(u.localRotation, t.localRotation)), 1.0f, 1e-6f);
}

}  // namespace
