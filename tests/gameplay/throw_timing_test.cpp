// The autoplay's throw timing on a ring made in the test: a turning piece whose one plate
// covers the throw line once a turn. It refuses the moments the plate will be in the way as
// the ball arrives, accepts the others, and never accepts one where the engine's own physics
// stops the ball on the plate.
#include "src/autoplay/throw_timing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "src/boss/fire_color_ball.h"
#include "src/boss/player_fight.h"
#include "src/boss/ring_rotator.h"
#include "support/engine_fixture.h"

namespace {

constexpr float Step = 1.0f / 60;
constexpr float Speed = 50;
constexpr float Period = 4;  // a steady turn: 90 degrees a second
const glm::vec3 Player{0, 0, 0};
const glm::vec3 Pivot{0, 3, 30};
constexpr float RingRadius = 3;

// Remembers the first contact volume it meets.
class Probe : public eng::Component {
public:
  std::string met;
  void OnTriggerEnter(eng::Collider& other) override {
    if (met.empty()) met = other.sceneObject().name;
  }
};

class ThrowTimingTest : public EngineTest {
protected:
  ThrowTimingTest() {
    engine().AddSystem<eng::PhysicsWorld>();
    BootEmpty();
    boss = &scene().CreateObject("boss");
    boss->transform().localPosition = {0, 0, 30};
    eng::SceneObject& body = scene().CreateObject("body", boss);
    body.transform().localPosition = Pivot - glm::vec3(0, 0, 30);
    auto& sphere = body.AddComponent<eng::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 1;
    // As the boss's pieces are built: the rotator owns the root's turn, the plate's own place
    // is two levels down, behind an arc turned half a turn so that the plate starts in front.
    eng::SceneObject& root = scene().CreateObject("piece", boss);
    root.transform().localPosition = {0, 1.5f, 0};
    auto& turn = root.AddComponent<RingRotator>();
    turn.periodTime = Period;
    turn.cv = eng::AnimationCurve::Linear(0, 0, 1, 1);
    eng::SceneObject& arc = scene().CreateObject("arc", &root);
    arc.transform().SetLocalEulerAngles({0, 180, 0});
    eng::SceneObject& plate = scene().CreateObject("plate", &arc);
    plate.transform().localPosition = {0, 1.5f, RingRadius};
    auto& box = plate.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 3, 0.4f};
    Frames(1);  // Start, and the first turn
  }

  // The moment a ball launched at `launch` is level with the ring's front.
  static double FrontTime(double launch) {
    glm::vec3 from = Player + FireColorBall::ThrowOffset;
    float toFront = (Pivot.z - RingRadius - from.z) / glm::normalize(Pivot - from).z;
    return launch + toFront / Speed;
  }

  bool ClearAt(double launch, float radius) {
    ThrowTiming t;
    t.Read(*boss);
    EXPECT_EQ(t.plateCount(), 1u) << "the plate, not the body";
    ThrowTiming::Flight f;
    f.from = Player + FireColorBall::ThrowOffset;
    f.to = Pivot;
    f.speed = Speed;
    f.radius = radius;
    f.launch = launch;
    f.step = Step;
    return t.Clear(f);
  }

  eng::SceneObject* boss = nullptr;
};

TEST_F(ThrowTimingTest, RefusesTheMomentsThePlateCoversTheLineAndAcceptsTheOthers) {
  // Launch times that bring the ball to the ring's front as the plate is at the given turn.
  struct Case {
    float turnDegrees;  // of the plate from the front when the ball gets there
    bool clear;
  } cases[] = {{0, false},  {10, false}, {-15, false}, {360, false},
               {180, true}, {90, true},  {-90, true},  {540, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turnDegrees);
    double arrive = 8 + c.turnDegrees / 360.0 * Period;  // two whole turns in
    EXPECT_EQ(ClearAt(arrive - FrontTime(0), 0.3f + FireColorBall::Scatter), c.clear);
  }
  // A press is launched once the fight's delay has run, on a frame boundary.
  ThrowTiming::Flight f = ThrowTiming::Thrown(Player, Pivot, Speed, 0.3f, 5.0, Step);
  EXPECT_GE(f.launch - 5.0, PlayerFight::ThrowDelay);
  EXPECT_LT(f.launch - 5.0, PlayerFight::ThrowDelay + 2 * Step);
  EXPECT_FLOAT_EQ(f.radius, 0.3f + FireColorBall::Scatter);
}

TEST_F(ThrowTimingTest, NeverAcceptsAFlightThePhysicsStopsOnThePlate) {
  // Balls launched one after another over several turns, at moments that fall all round the
  // ring; each flies through the engine's own physics step until it meets something.
  int accepted = 0, refused = 0, refusedAndStopped = 0;
  for (int n = 0; n < 40; ++n) {
    SCOPED_TRACE(n);
    Frames(1 + n % 7);
    double launch = eng::Time::realtimeSinceStartup();
    // The exact ball: no scatter to allow for.
    bool clear = ClearAt(launch, 0.3f);
    eng::SceneObject& ball = scene().CreateObject("ball");
    ball.transform().SetPosition(Player + FireColorBall::ThrowOffset);
    auto& body = ball.AddComponent<eng::Rigidbody>();
    body.useGravity = false;
    body.velocity = Speed * glm::normalize(Pivot - ball.transform().position());
    auto& sphere = ball.AddComponent<eng::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.3f;
    auto& probe = ball.AddComponent<Probe>();
    for (int i = 0; i < 120 && probe.met.empty(); ++i) Frames(1);
    ASSERT_FALSE(probe.met.empty()) << "the ball reaches the body or the plate";
    if (clear) {
      ++accepted;
      EXPECT_EQ(probe.met, "body") << "accepted at " << launch;
    } else {
      ++refused;
      refusedAndStopped += probe.met == "plate";
    }
    scene().Destroy(ball);
  }
  EXPECT_GT(accepted, 10);
  EXPECT_GT(refusedAndStopped, 3) << "the refusals are the plate's moments, of " << refused;
}

}  // namespace
