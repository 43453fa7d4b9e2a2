#include "src/scenes/boss_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/tween_system.h"
#include "engine/object/euler.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "src/boss/anima_events.h"
#include "src/boss/boss_color_plate.h"
#include "src/boss/boss_ring_model.h"
#include "src/boss/boss_view.h"
#include "src/boss/fire_bolt.h"
#include "src/boss/fire_color_ball.h"
#include "src/boss/ring_rotator.h"
#include "support/engine_fixture.h"

namespace {

using eng::SceneObject;
namespace BT = BossTemplates;

constexpr int Fps = 60;

bool IsUnder(const SceneObject& child, const SceneObject& ancestor) {
  for (eng::Transform* t = child.transform().parent(); t; t = t->parent())
    if (&t->sceneObject() == &ancestor) return true;
  return false;
}

// Degrees about the vertical axis through `axis` of a point seen from it, 0 along +z.
float Heading(glm::vec3 p, glm::vec3 axis = glm::vec3(0.0f)) {
  return glm::degrees(std::atan2(p.x - axis.x, p.z - axis.z));
}

float AngleGap(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

// The circular mean heading of a piece's plates about the boss at the origin.
float MeanHeading(const std::vector<BossColorPlate*>& plates) {
  glm::vec2 sum(0.0f);
  for (BossColorPlate* p : plates) {
    float h = glm::radians(Heading(p->transform().position()));
    sum += glm::vec2(std::sin(h), std::cos(h));
  }
  return glm::degrees(std::atan2(sum.x, sum.y));
}

class BossTemplatesTest : public EngineTest {
protected:
  BossTemplatesTest() {
    engine().AddSystem<eng::PhysicsWorld>();
    engine().AddSystem<eng::TweenSystem>();
    engine().AddSystem<eng::ParticleSimulation>();
    BootEmpty();
    BT::Register();
  }
  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = eng::Templates::Instantiate(name, scene(), parent);
    if (!o) ADD_FAILURE() << "no template " << name;
    return o ? *o : scene().CreateObject("missing");
  }
  // An armour piece where the boss puts it: under the boss's root, 1.5 up.
  SceneObject& Piece(const std::string& name, SceneObject& boss) {
    SceneObject& p = Make(name, &boss);
    p.transform().localPosition = BossRingModel::RingOffset;
    return p;
  }
  // A thrown ball in flight from `from` towards `to` at its launch speed.
  SceneObject& Throw(glm::vec3 from, glm::vec3 to) {
    SceneObject& ball = Make(BT::Ball);
    ball.SetActive(true);
    ball.transform().SetPosition(from);
    ball.transform().LookAt(to);
    ball.GetComponent<eng::Rigidbody>()->velocity =
        glm::normalize(to - from) * ball.GetComponent<FireColorBall>()->speed;
    return ball;
  }
};

TEST_F(BossTemplatesTest, EveryTemplateBuildsUnderItsOwnName) {
  for (const char* name :
       {BT::RingBoss, BT::PlateNarrow, BT::PlateWide, BT::HalfRing, BT::Ball, BT::FxBlood,
        BT::FxBloodNoah, BT::FxCrush, BT::FxFireBolt, BT::FxHealCross, BT::FxImpactBrona}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Make(name).name, name);
  }
  Frames(2);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
  EXPECT_EQ(log->Count(eng::log::Level::Error, ""), 0);
}

TEST_F(BossTemplatesTest, TheBossFindsItsPartsWhereItsCodeLooksForThem) {
  SceneObject& boss = Make(BT::RingBoss);
  auto* model = boss.GetComponent<BossRingModel>();
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->view);
  ASSERT_TRUE(model->animaEvents);
  BossView& view = *model->view;
  ASSERT_TRUE(view.gunKeeper && view.stvol && view.fireHole && view.face && view.body &&
              view.bodyShake && view.textHP);
  for (const std::string& fx :
       {view.fxBlood, view.fxBloodNOAH, view.fxCrush, view.fxFireBolt, view.fxHealCross})
    EXPECT_TRUE(eng::Templates::Has(fx)) << "'" << fx << "'";

  // Balls are aimed at the pivot: the body's contact volume must be round it, on the view.
  auto* contact = view.sceneObject().GetComponent<eng::SphereCollider>();
  ASSERT_TRUE(contact);
  EXPECT_TRUE(contact->isTrigger);
  eng::WorldShape body = contact->GetWorldShape();
  EXPECT_LT(glm::length(body.a - view.GetPivot()), 0.01f);
  EXPECT_GT(body.radius, 1.0f);

  // A hit shakes bodyShake and bleeds on body; the bolt starts at the muzzle on the barrel
  // that the gun's aim turns; the gun is shown with its keeper.
  SceneObject& gun = *model->animaEvents->gun;
  EXPECT_TRUE(IsUnder(*view.body, *view.bodyShake));
  EXPECT_TRUE(IsUnder(*view.face, *view.body));
  EXPECT_TRUE(IsUnder(*view.fireHole, *view.stvol));
  EXPECT_TRUE(IsUnder(*view.stvol, gun));
  EXPECT_TRUE(IsUnder(gun, model->animaEvents->sceneObject()));
  EXPECT_TRUE(IsUnder(model->animaEvents->sceneObject(), *view.gunKeeper));
  EXPECT_TRUE(model->animaEvents->sceneObject().GetComponent<eng::Animator>());
  // The aim starts from where the gun rests, and the recoil from and back to the barrel's
  // own place.
  glm::vec3 aimStart = eng::EulerDegrees({-90, 15, 0}) * glm::vec3(0, 0, 1);
  EXPECT_GT(glm::dot(gun.transform().forward(), aimStart), 0.999f);
  EXPECT_LT(glm::length(view.stvol->transform().localPosition), 1e-4f);
  EXPECT_NEAR(view.cv.Evaluate(0), 0, 1e-4f);
  EXPECT_NEAR(view.cv.Evaluate(1), 0, 1e-4f);

  // Hidden until needed; the victory grin shows where the face was hidden.
  EXPECT_FALSE(view.gunKeeper->activeSelf());
  EXPECT_FALSE(view.textHP->sceneObject().activeSelf());
  Frames(2);
  view.Victory();
  EXPECT_TRUE(view.textHP->isActiveAndEnabled());
  EXPECT_FALSE(view.face->activeInHierarchy());
}

TEST_F(BossTemplatesTest, ShowingTheGunSlidesItOutAndStartsTheAimOnce) {
  SceneObject& boss = Make(BT::RingBoss);
  auto* model = boss.GetComponent<BossRingModel>();
  ASSERT_TRUE(model && model->view && model->animaEvents);
  BossView& view = *model->view;
  auto* anim = model->animaEvents->sceneObject().GetComponent<eng::Animator>();
  ASSERT_TRUE(anim);
  int prepared = 0, aimed = 0;
  anim->onEvent +=
      [&](const std::string& name) { prepared += name == AnimaEvents::GunPreparedEvent; };
  model->animaEvents->OnAimed += [&] { ++aimed; };
  Frames(Fps);
  EXPECT_EQ(prepared, 0) << "the hidden gun's animation ran";

  view.gunKeeper->SetActive(true);
  Frames(Fps / 5);
  EXPECT_EQ(prepared, 0) << "ready before it has come out";
  Frames(Fps);
  EXPECT_EQ(prepared, 1);
  // Out of the body: the bolt must not start inside it.
  eng::WorldShape body = view.sceneObject().GetComponent<eng::SphereCollider>()->GetWorldShape();
  EXPECT_GT(glm::length(view.fireHole->transform().position() - body.a), body.radius + 0.5f);
  Frames(3 * Fps);
  EXPECT_EQ(prepared, 1) << "the slide plays once";
  EXPECT_EQ(aimed, 1) << "the event reaches the aim on the same object";
}

struct ArmourCase {
  const char* name;
  float arc;  // degrees of the ring the piece covers
};
void PrintTo(const ArmourCase& c, std::ostream* os) { *os << c.name; }

class ArmourTest : public BossTemplatesTest, public ::testing::WithParamInterface<ArmourCase> {};

// Balls fly from in front of the boss at its pivot, 3 above the boss's root, give or take
// their scatter: the plates must stop every one of them while the piece is in the way, over
// the piece's whole arc, and no more than that.
TEST_P(ArmourTest, PlatesStopBallsOverThePiecesArc) {
  SceneObject& boss = scene().CreateObject("boss");
  SceneObject& piece = Piece(GetParam().name, boss);
  ASSERT_TRUE(piece.GetComponent<RingRotator>());
  std::vector<BossColorPlate*> plates = piece.GetComponentsInChildren<BossColorPlate>();
  ASSERT_GE(plates.size(), 2u);
  std::vector<eng::BoxCollider*> boxes;
  for (BossColorPlate* p : plates) {
    EXPECT_TRUE(eng::Templates::Has(p->fxImpactBrona));
    auto* box = p->sceneObject().GetComponent<eng::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    boxes.push_back(box);
  }
  for (float y : {2.5f, 3.0f, 3.5f}) {
    eng::WorldShape path;
    path.kind = eng::WorldShape::Kind::Capsule;
    path.a = {0, y, -8};
    path.b = {0, y, 0};
    path.radius = 0.35f;
    int blocked = 0, steps = 180;
    for (int i = 0; i < steps; ++i) {
      piece.transform().localRotation = eng::EulerDegrees({0, 360.0f * float(i) / steps, 0});
      bool hit = false;
      for (eng::BoxCollider* b : boxes) hit = hit || eng::Overlaps(b->GetWorldShape(), path);
      blocked += hit;
    }
    float share = float(blocked) / float(steps), arc = GetParam().arc / 360.0f;
    EXPECT_GT(share, arc - 0.02f) << "at height " << y;
    EXPECT_LT(share, arc + 0.1f) << "at height " << y;
  }
}

// The rotator turns the piece for ever on a curve that repeats: a turn must flow on over the
// curve's end, not jump.
TEST_P(ArmourTest, TurnsWithoutJumps) {
  SceneObject& boss = scene().CreateObject("boss");
  auto* turn = Piece(GetParam().name, boss).GetComponent<RingRotator>();
  ASSERT_TRUE(turn);
  Frames(1);
  float lo = 1e9f, hi = -1e9f;
  for (double t = 0; t < 3 * turn->periodTime; t += 0.02) {
    float a = turn->AngleAt(t), b = turn->AngleAt(t + 0.02);
    ASSERT_LT(AngleGap(a, b), 10.0f) << "at " << t << " s";
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  EXPECT_GT(hi - lo, 90.0f) << "hardly turns";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArmourTest,
                         ::testing::Values(ArmourCase{BT::PlateNarrow, 45},
                                           ArmourCase{BT::PlateWide, 90},
                                           ArmourCase{BT::HalfRing, 180}),
                         [](const auto& p) { return std::string(p.param.name); });

// On one boss, pieces of different kinds start apart, turn differently, and pass each other
// without their plates ever meeting: a plate shows an impact for anything that enters it.
TEST_F(BossTemplatesTest, PiecesOfDifferentKindsShareTheBossApart) {
  SceneObject& boss = scene().CreateObject("boss");
  const char* names[] = {BT::PlateNarrow, BT::PlateWide, BT::HalfRing};
  std::vector<SceneObject*> pieces;
  std::vector<std::vector<BossColorPlate*>> plates;
  for (const char* n : names) {
    pieces.push_back(&Piece(n, boss));
    plates.push_back(pieces.back()->GetComponentsInChildren<BossColorPlate>());
  }
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = i + 1; j < 3; ++j)
      EXPECT_GT(AngleGap(MeanHeading(plates[i]), MeanHeading(plates[j])), 30.0f)
          << names[i] << " and " << names[j] << " start on top of each other";

  int hits = 0;
  for (auto& list : plates)
    for (BossColorPlate* p : list) p->OnHit += [&](BossColorPlate&, eng::Collider&) { ++hits; };
  // Over twelve seconds the three turns run through many relative positions.
  Frames(12 * Fps);
  EXPECT_EQ(hits, 0);

  Frames(1);
  auto* narrow = pieces[0]->GetComponent<RingRotator>();
  auto* wide = pieces[1]->GetComponent<RingRotator>();
  auto* half = pieces[2]->GetComponent<RingRotator>();
  int apart = 0;
  for (double t = 0; t < 12; t += 0.25) {
    float a = narrow->AngleAt(t), b = wide->AngleAt(t), c = half->AngleAt(t);
    apart += AngleGap(a, b) > 10 && AngleGap(b, c) > 10 && AngleGap(a, c) > 10;
  }
  EXPECT_GT(apart, 12) << "the kinds turn alike";
}

TEST_F(BossTemplatesTest, ABallThatReachesTheBodyCostsAPointAndAPlateInItsWayStopsIt) {
  SceneObject& boss = Make(BT::RingBoss);
  auto* model = boss.GetComponent<BossRingModel>();
  ASSERT_TRUE(model);
  // A narrow plate turned so that the middle of one of its plates faces the first ball.
  SceneObject& piece = Piece(BT::PlateNarrow, boss);
  piece.GetComponent<RingRotator>()->SetEnabled(false);
  Frames(2);
  std::vector<BossColorPlate*> plates = piece.GetComponentsInChildren<BossColorPlate>();
  float middle = Heading(plates[0]->transform().position(), boss.transform().position());
  piece.transform().localRotation = eng::EulerDegrees({0, 180 - middle, 0});
  glm::vec3 pivot = model->GetPivot();
  float hp = model->CurrHP();

  eng::Ref<SceneObject> first(&Throw(pivot - glm::vec3(0, 0, 17), pivot));
  for (int f = 0; f < Fps / 2 && first; ++f) Frames(1);
  EXPECT_FALSE(first) << "the ball flew on";
  EXPECT_EQ(model->CurrHP(), hp);
  int impacts = 0;
  for (BossColorPlate* p : plates)
    impacts += p->sceneObject().FindChild(BT::FxImpactBrona) != nullptr;
  EXPECT_EQ(impacts, 1);

  // Turned behind the boss, the plate lets the next ball reach the body.
  piece.transform().localRotation = eng::EulerDegrees({0, -middle, 0});
  Frames(1);
  pivot = model->GetPivot();
  Throw(pivot - glm::vec3(0, 0, 17), pivot);
  Frames(Fps / 2);
  EXPECT_LT(model->CurrHP(), hp);
}

TEST_F(BossTemplatesTest, TheBallWaitsForTheThrowerThenFliesStraightWithItsTrail) {
  SceneObject& ball = Make(BT::Ball);
  EXPECT_FALSE(ball.activeSelf());
  auto* fb = ball.GetComponent<FireColorBall>();
  ASSERT_TRUE(fb && fb->sphere && fb->fxTrail);
  auto* body = ball.GetComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  Frames(5);
  EXPECT_EQ(glm::length(body->velocity), 0.0f) << "launched before it was thrown";

  ball.SetActive(true);
  glm::vec3 start = ball.transform().position();
  glm::vec3 dir = ball.transform().forward();
  Frames(Fps / 4);
  glm::vec3 moved = ball.transform().position() - start;
  EXPECT_NEAR(glm::dot(moved, dir), fb->speed / 4, 1.5f);
  EXPECT_LT(glm::length(moved - dir * glm::dot(moved, dir)), 0.05f) << "it curves";
  EXPECT_GT(fb->fxTrail->particleCount(), 0);
  EXPECT_TRUE(fb->fxTrail->worldSpace);
}

// Every effect shows something at once and is gone a few seconds later; the bolt once it
// has flown.
TEST_F(BossTemplatesTest, EffectsPlayAndRemoveThemselves) {
  for (const char* name : {BT::FxBlood, BT::FxBloodNoah, BT::FxCrush, BT::FxHealCross,
                           BT::FxImpactBrona, BT::FxFireBolt}) {
    SCOPED_TRACE(name);
    SceneObject& fx = Make(name);
    eng::Ref<SceneObject> ref(&fx);
    if (auto* bolt = fx.GetComponent<FireBolt>()) bolt->Init({0, 5, 0}, {0, 1, -15});
    int most = 0;
    for (int f = 0; f < Fps / 2 && ref; ++f) {
      Frames(1);
      int now = 0;
      if (ref)
        for (eng::ParticleSystem* ps : ref->GetComponentsInChildren<eng::ParticleSystem>())
          now += ps->particleCount();
      most = std::max(most, now);
    }
    EXPECT_GT(most, 0);
    Frames(4 * Fps);
    EXPECT_FALSE(ref) << "still there";
  }
}

}  // namespace
