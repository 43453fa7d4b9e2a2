#include "src/scenes/boss_templates.h"

#include "engine/anim/animator.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "src/boss/anima_events.h"
#include "src/boss/boss_ring_model.h"
#include "src/boss/boss_view.h"
#include "src/boss/fire_color_ball.h"
#include "src/scenes/boss_armour.h"
#include "src/scenes/boss_effects.h"
#include "src/scenes/boss_shapes.h"
#include "src/scenes/template_parts.h"

namespace BossTemplates {
namespace {

using BossShapes::Glowing;
using BossShapes::Lamp;
using eng::Color;
using eng::MaterialPtr;
using eng::MeshPtr;
using eng::SceneObject;
using TemplateParts::Part;

// The body's middle above the view, and its contact volume's radius about it.
constexpr glm::vec3 BodyCenter = BossView::PivotOffset;
constexpr float BodyRadius = 1.3f;
constexpr glm::vec3 ShellSize{2.5f, 2.3f, 2.0f};
constexpr float FaceZ = -ShellSize.z * 0.5f;
// The gun comes up out of a hatch on top of the body, high enough to be seen over the armour;
// it starts with the barrel's tip just out of the hatch.
constexpr float GunKeeperY = BodyCenter.y + ShellSize.y * 0.5f;
constexpr float GunHiddenY = -0.85f, GunOutY = 1.45f;
constexpr float NeckLength = 1.5f;
constexpr float BallRadius = 0.35f;

struct Look {
  MeshPtr box = eng::Mesh::Box();
  MeshPtr sphere = eng::Mesh::Sphere(0.5f, 16, 10);
  MeshPtr cylinder = eng::Mesh::Cylinder(0.5f, 1.0f, 20);
  MeshPtr cone = eng::Mesh::Cone(0.5f, 1.0f, 14);
  MeshPtr shell = BossShapes::RoundedBox(ShellSize, 0.55f, 4);
  MeshPtr beltMesh =
      BossShapes::RoundedBox({ShellSize.x + 0.08f, 0.34f, ShellSize.z + 0.08f}, 0.17f);
  MeshPtr screen = BossShapes::RoundedBox({1.96f, 1.2f, 0.16f}, 0.08f, 2);
  MeshPtr brow = BossShapes::RoundedBox({0.6f, 0.13f, 0.08f}, 0.04f, 1);
  MeshPtr mouth = BossShapes::RoundedBox({0.92f, 0.22f, 0.06f}, 0.05f, 1);
  MeshPtr breech = BossShapes::RoundedBox({0.62f, 0.62f, 0.8f}, 0.18f);
  MeshPtr ball = eng::Mesh::Sphere(BallRadius, 18, 12);

  MaterialPtr body = Glowing({0.56f, 0.27f, 0.90f, 1}, 0.08f);
  MaterialPtr belt = eng::Material::Lit({0.24f, 0.19f, 0.34f, 1});
  MaterialPtr screenMat = Glowing({0.07f, 0.08f, 0.17f, 1}, 0.2f);
  MaterialPtr eye = Lamp({1.0f, 0.96f, 0.62f, 1});
  MaterialPtr pupil = Lamp({0.09f, 0.06f, 0.14f, 1});
  MaterialPtr angry = Lamp({1.0f, 0.30f, 0.46f, 1});
  MaterialPtr yellow = Glowing({1.0f, 0.78f, 0.20f, 1}, 0.1f);
  MaterialPtr dark = eng::Material::Lit({0.16f, 0.16f, 0.22f, 1});
  MaterialPtr steel = eng::Material::Lit({0.36f, 0.38f, 0.46f, 1});
  MaterialPtr gunRed = Glowing({0.92f, 0.20f, 0.24f, 1}, 0.08f);
  MaterialPtr core = Lamp({1.0f, 0.45f, 0.20f, 1});
  MaterialPtr jetLamp = Lamp({0.55f, 0.95f, 1.0f, 1});
  MaterialPtr ballMat = Glowing({1, 1, 1, 1}, 0.35f);
};

const Look& L() {
  static Look look;
  return look;
}

// Big glowing eyes under angry brows and a grille of a mouth, on the dark screen.
void BuildFace(eng::Scene& s, SceneObject& face) {
  const Look& k = L();
  for (float side : {-1.0f, 1.0f}) {
    Part(s, face, "Eye", k.sphere, k.eye, {side * 0.46f, 0.06f, 0}, {0.54f, 0.62f, 0.08f});
    // The pupils look in towards the nose: at the player in front.
    Part(s, face, "Pupil", k.sphere, k.pupil, {side * 0.38f, 0.0f, -0.05f}, {0.22f, 0.28f, 0.06f});
    Part(s, face, "Brow", k.brow, k.angry, {side * 0.46f, 0.47f, -0.03f}, glm::vec3(1.0f),
         {0, 0, side * 18.0f});
  }
  Part(s, face, "Mouth", k.mouth, k.angry, {0, -0.38f, 0}, glm::vec3(1.0f));
  for (float x : {-0.27f, -0.09f, 0.09f, 0.27f})
    Part(s, face, "Tooth", k.box, k.pupil, {x, -0.38f, -0.035f}, {0.05f, 0.24f, 0.02f});
}

// The chunky body: shell, belt with a glowing core, the face screen, horns, ear discs, the
// hatch the gun comes out of and the hover jet underneath.
SceneObject& BuildBody(eng::Scene& s, SceneObject& shake) {
  const Look& k = L();
  SceneObject& body = s.CreateObject("Body", &shake);
  body.transform().localPosition = BodyCenter;
  Part(s, body, "Shell", k.shell, k.body, {0, 0, 0}, glm::vec3(1.0f));
  Part(s, body, "Belt", k.beltMesh, k.belt, {0, -0.62f, 0}, glm::vec3(1.0f));
  Part(s, body, "Core", k.cylinder, k.core, {0, -0.62f, FaceZ - 0.06f}, {0.42f, 0.1f, 0.42f},
       {90, 0, 0});
  Part(s, body, "Screen", k.screen, k.screenMat, {0, 0.28f, FaceZ + 0.02f}, glm::vec3(1.0f));
  SceneObject& face = s.CreateObject("Face", &body);
  face.transform().localPosition = {0, 0.28f, FaceZ - 0.08f};
  BuildFace(s, face);
  float top = ShellSize.y * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    Part(s, body, "Horn", k.cone, k.yellow, {side * 0.86f, top + 0.2f, 0}, {0.38f, 0.62f, 0.38f},
         {0, 0, -side * 24.0f});
    float x = side * (ShellSize.x * 0.5f + 0.06f);
    Part(s, body, "Ear", k.cylinder, k.yellow, {x, 0.12f, 0}, {0.95f, 0.2f, 0.95f}, {0, 0, 90});
    Part(s, body, "EarLight", k.cylinder, k.jetLamp, {x + side * 0.02f, 0.12f, 0},
         {0.46f, 0.22f, 0.46f}, {0, 0, 90});
  }
  Part(s, body, "Hatch", k.cylinder, k.dark, {0, top - 0.02f, 0}, {0.82f, 0.1f, 0.82f});
  float bottom = -ShellSize.y * 0.5f;
  Part(s, body, "JetHousing", k.cylinder, k.steel, {0, bottom - 0.06f, 0}, {1.0f, 0.3f, 1.0f});
  Part(s, body, "Nozzle", k.cone, k.dark, {0, bottom - 0.34f, 0}, {0.86f, 0.5f, 0.86f});
  Part(s, body, "JetGlow", k.cylinder, k.jetLamp, {0, bottom - 0.58f, 0}, {0.62f, 0.04f, 0.62f});

  SceneObject& jet = s.CreateObject("Jet", &body);
  jet.transform().localPosition = {0, bottom - 0.62f, 0};
  jet.transform().SetLocalEulerAngles({90, 0, 0});  // down
  auto& ps = jet.AddComponent<eng::ParticleSystem>();
  ps.rateOverTime = 50;
  ps.shapeRadius = 0.2f;
  ps.coneAngle = 8;
  ps.startSpeed = {3, 5};
  ps.startSize = {0.4f, 0.55f};
  ps.startLifetime = {0.16f, 0.26f};
  ps.startColorChoices = {{0.55f, 0.92f, 1.0f, 0.85f}, {1, 1, 1, 0.85f}};
  ps.sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.1f}};
  ps.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps.texture = BossShapes::SoftDot();
  ps.worldSpace = false;  // the flame stays under the bobbing body
  return body;
}

// The gun on its riser, hidden in the body until the keeper is shown; the riser's animation
// slides it out and then tells the aim it is ready. The barrel points along the gun's +z.
SceneObject& BuildGun(eng::Scene& s, SceneObject& view) {
  const Look& k = L();
  SceneObject& keeper = s.CreateObject("GunKeeper", &view);
  keeper.transform().localPosition = {0, GunKeeperY, 0};
  keeper.SetActive(false);

  Part(s, keeper, "Collar", k.cylinder, k.dark, {0, 0.12f, 0}, {0.62f, 0.3f, 0.62f});
  SceneObject& riser = s.CreateObject("GunRiser", &keeper);
  riser.transform().localPosition = {0, GunHiddenY, 0};
  Part(s, riser, "Neck", k.cylinder, k.steel, {0, -NeckLength * 0.5f, 0},
       {0.38f, NeckLength, 0.38f});
  Part(s, riser, "Turret", k.sphere, k.gunRed, {0, 0, 0}, glm::vec3(0.82f));

  SceneObject& gun = s.CreateObject("Gun", &riser);
  gun.transform().SetLocalEulerAngles({-90, 15, 0});
  SceneObject& barrel = s.CreateObject("Stvol", &gun);
  Part(s, barrel, "Breech", k.breech, k.gunRed, {0, 0, 0.1f}, glm::vec3(1.0f));
  Part(s, barrel, "Barrel", k.cylinder, k.steel, {0, 0, 0.95f}, {0.4f, 1.3f, 0.4f}, {90, 0, 0});
  Part(s, barrel, "Band", k.cylinder, k.yellow, {0, 0, 0.62f}, {0.5f, 0.14f, 0.5f}, {90, 0, 0});
  Part(s, barrel, "Muzzle", k.cylinder, k.dark, {0, 0, 1.55f}, {0.56f, 0.24f, 0.56f}, {90, 0, 0});
  Part(s, barrel, "MuzzleGlow", k.cylinder, k.core, {0, 0, 1.56f}, {0.32f, 0.26f, 0.32f},
       {90, 0, 0});
  SceneObject& hole = s.CreateObject("FireHole", &barrel);
  hole.transform().localPosition = {0, 0, 1.72f};

  auto& anim = riser.AddComponent<eng::Animator>();
  eng::AnimatorState out;
  out.name = GunOutState;
  out.duration = GunOutTime;
  // Up fast, a little past the top, then settle.
  eng::AnimationCurve rise;
  rise.AddKey(0, GunHiddenY);
  rise.AddKey(0.42f, GunOutY + 0.12f);
  rise.AddKey(GunOutTime, GunOutY);
  out.tracks = {{"", eng::Channel::PositionX, eng::AnimationCurve::Constant(0, GunOutTime, 0)},
                {"", eng::Channel::PositionY, rise},
                {"", eng::Channel::PositionZ, eng::AnimationCurve::Constant(0, GunOutTime, 0)}};
  out.events = {{1.0f, AnimaEvents::GunPreparedEvent}};
  anim.AddState(out);
  anim.defaultState = GunOutState;
  riser.AddComponent<AnimaEvents>().gun = &gun;

  BossView& parts = *view.GetComponent<BossView>();
  parts.gunKeeper = &keeper;
  parts.stvol = &barrel;
  parts.fireHole = &hole;
  return riser;
}

SceneObject& BuildBoss(eng::Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject(RingBoss, parent);
  auto& model = root.AddComponent<BossRingModel>();

  // The view's own position is the bob: only its components sit on it.
  SceneObject& viewObj = s.CreateObject("View", &root);
  auto& view = viewObj.AddComponent<BossView>();
  auto& contact = viewObj.AddComponent<eng::SphereCollider>();
  contact.isTrigger = true;
  contact.center = BodyCenter;
  contact.radius = BodyRadius;

  SceneObject& shake = s.CreateObject("BodyShake", &viewObj);
  SceneObject& body = BuildBody(s, shake);
  SceneObject& riser = BuildGun(s, viewObj);

  SceneObject& text = s.CreateObject("TextHP", &viewObj);
  text.transform().localPosition = {0, GunKeeperY + GunOutY + 1.8f, 0};
  auto& t = text.AddComponent<eng::TextMesh>();
  t.characterSize = 2.4f;
  t.pixelSize = 128;
  t.color = {1.0f, 0.92f, 0.25f, 1};
  t.fog = false;
  text.SetActive(false);

  view.face = body.FindChild("Face");
  view.body = &body;
  view.bodyShake = &shake;
  view.textHP = &t;
  // The barrel kicks back along its length and eases home.
  view.cv = eng::AnimationCurve({{0, 0, 0, -8}, {0.12f, -0.5f, 0, 0}, {1, 0, 0, 0}});
  view.fxBlood = FxBlood;
  view.fxBloodNOAH = FxBloodNoah;
  view.fxCrush = FxCrush;
  view.fxFireBolt = FxFireBolt;
  view.fxHealCross = FxHealCross;

  model.view = &view;
  model.animaEvents = riser.GetComponent<AnimaEvents>();
  return root;
}

// A glowing ball with a short bright streak behind it; the thrower colours and launches it.
SceneObject& BuildBall(eng::Scene& s, SceneObject* parent) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(Ball, parent);
  // Inactive before its parts are added: the ball launches when it wakes, and that must be
  // the thrower's activation, not this build.
  root.SetActive(false);
  auto& ball = root.AddComponent<FireColorBall>();
  auto& body = root.AddComponent<eng::Rigidbody>();
  body.useGravity = false;
  body.drag = 0;
  auto& c = root.AddComponent<eng::CapsuleCollider>();
  c.isTrigger = true;
  c.direction = eng::CapsuleCollider::Z;
  c.radius = BallRadius;
  c.height = 2 * BallRadius;

  SceneObject& sphere = s.CreateObject("Sphere", &root);
  ball.sphere = &sphere.AddComponent<eng::MeshRenderer>(k.ball, k.ballMat);

  SceneObject& trail = s.CreateObject("Trail", &root);
  trail.transform().SetLocalEulerAngles({0, 180, 0});  // back along the flight
  auto& ps = trail.AddComponent<eng::ParticleSystem>();
  ps.rateOverTime = 180;
  ps.shapeRadius = 0.08f;
  ps.coneAngle = 4;
  // Spread back over the distance the ball covers in a frame, so the streak has no gaps.
  ps.startSpeed = {0, 30};
  ps.drag = 6;
  ps.startSize = {0.55f, 0.7f};
  ps.startLifetime = {0.07f, 0.12f};
  ps.startColor = {1, 1, 1, 0.85f};
  ps.sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.15f}};
  ps.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps.texture = BossShapes::SoftDot();
  ball.fxTrail = &ps;
  return root;
}

}  // namespace

void Register() {
  BossArmour::Register();
  BossEffects::Register();
  if (!eng::Templates::Has(RingBoss)) eng::Templates::Register(RingBoss, BuildBoss);
  if (!eng::Templates::Has(Ball)) eng::Templates::Register(Ball, BuildBall);
}

}  // namespace BossTemplates
