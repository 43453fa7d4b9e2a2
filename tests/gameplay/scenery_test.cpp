#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "src/core/g.h"
#include "src/gameplay/anm_torso_rotate.h"
#include "src/gameplay/rotator.h"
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
    glm::vec3 fwd = o.transform().localRotation * glm::vec3(0, 0, 1);
    maxYaw = std::max(maxYaw, std::abs(glm::degrees(std::atan2(fwd.x, fwd.z))));
  }
  EXPECT_GT(maxYaw, 1.0f);
  EXPECT_LE(maxYaw, 20.01f);
}

}  // namespace
