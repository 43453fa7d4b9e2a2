/*
 * Steps particle systems through fixed frames of 1/60 s and checks how many particles are alive,
 * how they move and when their object goes away. The fixture registers the simulation and boots an
 * empty scene; Make then adds one system, which each test configures before running frames.
 * Lifetimes and frame counts are chosen so that checks fall clearly before or after a particle's
 * death.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

class ParticleTest : public EngineTest {
protected:
  ParticleTest() {
    engine().AddSystem<eng::ParticleSimulation>();
    BootEmpty();
  }
  // The returned reference is usable only while the object lives; obj is the handle that tests
  // false once it has been destroyed.
  eng::ParticleSystem& Make(float lifetime, float rate,
                            std::vector<eng::ParticleBurst> bursts = {}) {
    eng::SceneObject& o = scene().CreateObject("fx");
    obj = eng::Ref<eng::SceneObject>(o);
    auto& ps = o.AddComponent<eng::ParticleSystem>();
    // Equal ends of the range give all particles the same lifetime, so they can be counted
    // exactly.
    ps.startLifetime = {lifetime, lifetime};
    ps.rateOverTime = rate;
    ps.bursts = std::move(bursts);
    return ps;
  }
  eng::Ref<eng::SceneObject> obj;
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenIsGone) {
  auto& ps = Make(0.5f, 0, {{0.0f, 12}});
  ps.looping = false;
  ps.duration = 2;
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 12);
  Frames(27);  // 28 frames: 0.467 s, all still alive
  EXPECT_EQ(ps.particleCount(), 12);
  // 31 frames make 0.517 s.
  Frames(3);  // past 0.5 s
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying()) << "still within its duration";
}

TEST_F(ParticleTest, RateEmitsPerSecondAndRespectsTheCap) {
  struct Case {
    float rate;
    int max;
    int expected;
  };
  // Particles live 10 s, so after 60 frames nothing has died and the count is the rate times one
  // second, or the cap: 120 emitted against a cap of 50 leaves 50.
  for (Case c : {Case{30, 1000, 30}, Case{120, 1000, 120}, Case{120, 50, 50}}) {
    auto& ps = Make(10, c.rate);
    ps.maxParticles = c.max;
    Frames(60);
    EXPECT_NEAR(ps.particleCount(), c.expected, 1) << "rate " << c.rate << " cap " << c.max;
    scene().DestroyImmediate(*obj);
  }
}

TEST_F(ParticleTest, LoopingRepeatsBurstsEachCycle) {
  auto& ps = Make(10, 0, {{0.0f, 5}, {0.25f, 3}});
  ps.duration = 0.5f;
  Frames(30);  // one cycle
  EXPECT_EQ(ps.particleCount(), 8);
  // The first 8 are still alive, so the second cycle brings 16. A third cycle starting early would
  // add its burst of 5 and show 21.
  Frames(30);
  EXPECT_EQ(ps.particleCount(), 16);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesFinish) {
  auto& ps = Make(0.5f, 60);
  Frames(30);
  int alive = ps.particleCount();
  EXPECT_GT(alive, 20);
  ps.Stop();
  Frames(1);
  EXPECT_LE(ps.particleCount(), alive);
  EXPECT_TRUE(ps.isPlaying());
  // 41 frames after Stop are 0.683 s, longer than the 0.5 s that the youngest particle had left.
  Frames(40);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  // Play again starts a fresh emission.
  ps.Play();
  Frames(10);
  EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticleTest, StopActionDestroyRemovesTheObjectOnceAllAreDead) {
  auto& ps = Make(0.25f, 0, {{0.0f, 4}});
  ps.looping = false;
  ps.duration = 0.1f;
  ps.stopAction = eng::ParticleStopAction::Destroy;
  // At 0.167 s the 0.1 s duration is over but the 0.25 s lifetimes are not; ten frames later, at
  // 0.333 s, both are.
  Frames(10);
  EXPECT_TRUE(obj) << "particles still alive";
  Frames(10);
  EXPECT_FALSE(obj);
}

TEST_F(ParticleTest, StopWithClearDestroysAtOnce) {
  auto& ps = Make(5, 0, {{0.0f, 4}});
  ps.stopAction = eng::ParticleStopAction::Destroy;
  Frames(2);
  // Without clearing, these particles would keep the object for 5 s.
  ps.Stop(true);
  Frames(1);
  EXPECT_FALSE(obj);
}

TEST_F(ParticleTest, GravityPullsDownAndConeShootsAlongForward) {
  auto& ps = Make(5, 0, {{0.0f, 20}});
  ps.startSpeed = {4, 4};
  ps.coneAngle = 10;
  ps.shapeRadius = 0;
  // Forward tilted to point straight up.
  obj->transform().SetLocalEulerAngles({-90, 0, 0});
  ps.gravityModifier = 1;
  Frames(1);
  // At the cone's 10 degree edge, 4 * cos(10) = 3.94, less 9.81 / 60 for one frame, is about 3.78.
  for (const auto& p : ps.particles()) EXPECT_GT(p.velocity.y, 3.5f);
  Frames(59);  // 1 s: v = 4 - 9.81 < 0
  for (const auto& p : ps.particles()) EXPECT_LT(p.velocity.y, -5.0f);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheirRampsOverLife) {
  eng::Gradient g;
  g.keys = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
  eng::Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  // Times outside the keys take the nearest end key instead of extrapolating.
  EXPECT_FLOAT_EQ(g.Evaluate(-1).r, 1.0f);
  EXPECT_FLOAT_EQ(g.Evaluate(2).b, 1.0f);
  eng::Ramp r;
  r.keys = {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}};
  // Halfway between neighbouring keys: 1 and 2 give 1.5, then 2 and 0 give 1.
  EXPECT_FLOAT_EQ(r.Evaluate(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(r.Evaluate(0.75f), 1.0f);
  EXPECT_FLOAT_EQ(eng::Ramp{}.Evaluate(0.3f), 1.0f);
}

}  // namespace
