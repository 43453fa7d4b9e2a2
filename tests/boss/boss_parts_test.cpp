// The fight's pieces on their own, in a bare scene: the boss's health rule, the ring's turn
// past the end of its curve, the armour's impact effect, the thrown ball's contacts.
#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "src/boss/boss_color_plate.h"
#include "src/boss/boss_ring_model.h"
#include "src/boss/fire_color_ball.h"
#include "src/boss/ring_rotator.h"
#include "support/engine_fixture.h"

namespace {

// Tries single pieces of the boss fight without a stage or a round. The health rule is a static
// call and needs no engine; the other tests share a fixture that boots an empty scene with a
// physics world. They call OnTriggerEnter themselves with trigger spheres from Probe and use
// Frames to let game time pass, 60 frames to a second. New components get one frame before they
// are used.
TEST(BossHealth, OnePlusHitPointsPerGroupedCoin) {
  // The rule is 1 + hp * coins: 0.5 x 20 gives 10, so 11, and 0.35 x 60 gives 21, so 22. With
  // either factor at zero the boss still has 1.
  struct Case {
    float hp;
    int coins;
    float health;
  } cases[] = {{0.5f, 20, 11}, {0.3f, 0, 1}, {0.0f, 40, 1}, {0.35f, 60, 22}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BossRingModel::HealthFor(c.hp, c.coins), c.health) << c.hp << " x " << c.coins;
}

class BossParts : public EngineTest {
protected:
  BossParts() {
    engine().AddSystem<eng::PhysicsWorld>();
    BootEmpty();
  }
  // An object with a trigger sphere, tagged.
  eng::SphereCollider& Probe(const std::string& tag, glm::vec3 at) {
    eng::SceneObject& o = scene().CreateObject("probe");
    o.tag = tag;
    o.transform().SetPosition(at);
    auto& c = o.AddComponent<eng::SphereCollider>();
    c.isTrigger = true;
    return c;
  }
};

TEST_F(BossParts, TheRingTurnsOnPastTheEndOfItsCurve) {
  auto& ring = scene().CreateObject("ring").AddComponent<RingRotator>();
  ring.periodTime = 2;
  ring.cv = eng::AnimationCurve::Linear(0, 0, 1, 1);
  Frames(1);  // Start: the curve repeats
  // With a period of 2 s, 0.5 s is a quarter turn, 90 degrees. At 5 s, 2.5 periods have passed,
  // and the half left over gives 180.
  EXPECT_NEAR(ring.AngleAt(0.5), 90, 1e-3);
  EXPECT_NEAR(ring.AngleAt(5.0), 180, 1e-3) << "two and a half periods in";
  Frames(30);
  float expected = ring.AngleAt(eng::Time::realtimeSinceStartup());
  glm::vec3 fwd = ring.transform().forward();
  // atan2 answers within -180 to 180, so an expected angle past 180 is brought down by a full
  // turn: 270 is compared as -90.
  EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), expected > 180 ? expected - 360 : expected,
              0.5);
}

TEST_F(BossParts, APlateShowsOneImpactPerTwoSecondsAndReportsEveryHit) {
  int made = 0;
  // The lambda refers to the local `made`, so the template must not be used after this test
  // returns.
  eng::Templates::Register("test_impact",
                           [&](eng::Scene& s, eng::SceneObject* parent) -> eng::SceneObject& {
                             ++made;
                             return s.CreateObject("impact", parent);
                           });
  eng::SceneObject& o = scene().CreateObject("plate");
  auto& plate = o.AddComponent<BossColorPlate>();
  plate.fxImpactBrona = "test_impact";
  int hits = 0;
  plate.OnHit += [&](BossColorPlate&, eng::Collider&) { ++hits; };
  eng::SphereCollider& ball = Probe("Untagged", {0, 0, 0});
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    plate.OnTriggerEnter(ball);
    Frames(30);  // half a second
  }
  EXPECT_EQ(hits, 3);
  EXPECT_EQ(made, 1);
  // The loop took 90 frames; 60 more make 150, or 2.5 s since the first hit.
  Frames(60);  // past two seconds from the first
  plate.OnTriggerEnter(ball);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(o.transform().children().size(), 2u) << "the effects are the plate's children";
}

TEST_F(BossParts, ABallLivesOnThroughThePlayerAndDiesOnAnythingElse) {
  eng::SceneObject& o = scene().CreateObject("ball");
  auto& ball = o.AddComponent<FireColorBall>();
  o.AddComponent<eng::CapsuleCollider>().isTrigger = true;
  eng::Ref<eng::SceneObject> alive(&o);
  Frames(1);
  ball.OnTriggerEnter(Probe("Player", {0, 0, 0}));
  Frames(1);
  EXPECT_TRUE(alive);
  ball.OnTriggerEnter(Probe("Untagged", {0, 0, 0}));
  // The ball stops at once but is destroyed only by the next frame, so it may still be read here.
  // After that only `alive` may be asked.
  EXPECT_EQ(ball.speed, 0);
  Frames(1);
  EXPECT_FALSE(alive);
}

}  // namespace
