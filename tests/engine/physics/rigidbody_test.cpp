/*
 * Steps bodies through the physics system and checks velocity and position against hand-worked
 * values. The fixture adds PhysicsWorld before booting an empty scene, and Frames then drives the
 * steps at 60 a second, the first of them with no delta. Impulses and velocity changes show at the
 * call, while a plain force waits for the next step.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

class BodyTest : public EngineTest {
protected:
  BodyTest() {
    engine().AddSystem<PhysicsWorld>();
    BootEmpty();
  }
  Rigidbody& Body(float mass = 1) {
    auto& b = scene().CreateObject("body").AddComponent<Rigidbody>();
    b.mass = mass;
    return b;
  }
};

TEST_F(BodyTest, FallsUnderGravity) {
  Rigidbody& b = Body();
  Frames(61);  // the first frame has no delta; then one second
  EXPECT_NEAR(b.velocity.y, -9.81f, 1e-3);
  // Semi-implicit Euler over 60 steps: a little past the exact 4.905.
  EXPECT_NEAR(b.transform().position().y, -9.81f * 61.0f / 120.0f, 1e-2);
}

TEST_F(BodyTest, ImpulseScalesWithMassVelocityChangeDoesNot) {
  Rigidbody& heavy = Body(4);
  heavy.useGravity = false;
  heavy.AddForce({8, 0, 0}, ForceMode::Impulse);
  EXPECT_FLOAT_EQ(heavy.velocity.x, 2);
  heavy.AddForce({8, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(heavy.velocity.x, 10);

  // A force acts for one step only, divided by mass.
  Rigidbody& pushed = Body(2);
  pushed.useGravity = false;
  // Uses up the frame without a delta, so the force acts over a full step: 120 / 2 / 60 = 1.
  Frames(1);
  pushed.AddForce({0, 0, 120}, ForceMode::Force);
  Frames(1);
  EXPECT_NEAR(pushed.velocity.z, 1, 1e-4);
  Frames(5);
  EXPECT_NEAR(pushed.velocity.z, 1, 1e-4);
}

TEST_F(BodyTest, DragSlowsWithoutReversing) {
  Rigidbody& b = Body();
  b.useGravity = false;
  b.drag = 2;
  b.velocity = {0, 0, 10};
  Frames(61);
  EXPECT_GT(b.velocity.z, 0);
  EXPECT_LT(b.velocity.z, 10 * 0.2f);  // about e^-2 of the start
  EXPECT_GT(b.velocity.z, 10 * 0.1f);
}

TEST_F(BodyTest, KinematicBodyStaysPut) {
  Rigidbody& b = Body();
  b.isKinematic = true;
  // A kinematic body takes neither this impulse nor gravity, which is still switched on here.
  b.AddForce({0, 5, 0}, ForceMode::Impulse);
  Frames(10);
  EXPECT_EQ(b.velocity, glm::vec3(0));
  EXPECT_EQ(b.transform().position(), glm::vec3(0));
}

}  // namespace
