#include "src/scenes/boss_effects.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "src/boss/fire_bolt.h"
#include "src/scenes/boss_shapes.h"
#include "src/scenes/boss_templates.h"

namespace BossEffects {
namespace {

using eng::Color;
using eng::MinMax;
using eng::SceneObject;

// One burst of particles, all at `at` seconds.
struct Burst {
  int count = 10;
  MinMax speed{1, 2}, size{0.2f, 0.3f}, life{0.3f, 0.5f};
  std::vector<Color> colors;  // each particle picks one; none: white
  float gravity = 0, drag = 0;
  eng::ParticleShape shape = eng::ParticleShape::Sphere;
  float radius = 0.2f, cone = 25;
  float at = 0;
  MinMax spin{0, 0};
  // Size over each particle's life, start to end.
  float grow0 = 1, grow1 = 1;
  bool soft = true;  // round soft sprites; false: plain square chips
};

eng::ParticleSystem& AddBurst(SceneObject& o, const Burst& b, bool root) {
  auto& ps = o.AddComponent<eng::ParticleSystem>();
  ps.looping = false;
  ps.duration = b.at + 0.05f;
  ps.rateOverTime = 0;
  ps.bursts = {{b.at, b.count}};
  ps.shape = b.shape;
  ps.shapeRadius = b.radius;
  ps.coneAngle = b.cone;
  ps.startSpeed = b.speed;
  ps.startSize = b.size;
  ps.startLifetime = b.life;
  ps.startColorChoices = b.colors;
  ps.gravityModifier = b.gravity;
  ps.drag = b.drag;
  ps.angularVelocity = b.spin;
  if (b.spin.max > 0) ps.startRotation = {0, 360};
  ps.sizeOverLifetime.keys = {{0, b.grow0}, {1, b.grow1}};
  ps.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  if (b.soft) ps.texture = BossShapes::SoftDot();
  ps.stopAction = root ? eng::ParticleStopAction::Destroy : eng::ParticleStopAction::None;
  return ps;
}

// A helper burst on a child of the effect's root.
void AddPart(eng::Scene& s, SceneObject& root, const char* name, glm::vec3 pos, const Burst& b) {
  SceneObject& o = s.CreateObject(name, &root);
  o.transform().localPosition = pos;
  AddBurst(o, b, false);
}

Burst Flash(float size, float life, float at = 0) {
  Burst b;
  b.count = 1;
  b.speed = {0, 0};
  b.size = {size, size};
  b.life = {life, life};
  b.colors = {{1.0f, 0.96f, 0.85f, 0.95f}};
  b.radius = 0;
  b.at = at;
  b.grow0 = 0.5f;
  b.grow1 = 1.3f;
  return b;
}

const std::vector<Color> HotSparks{
    {1.0f, 0.97f, 0.70f, 1}, {1.0f, 0.78f, 0.25f, 1}, {1.0f, 0.50f, 0.12f, 1}};

// Dark oil and red drops squirt out of the body towards the camera and fall, with sparks
// and a white flash where the ball struck.
SceneObject& BuildBlood(eng::Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject(BossTemplates::FxBlood, parent);
  // Out of the face, a little upwards (the view places the effect, not its turn).
  root.transform().SetLocalEulerAngles({-25, 180, 0});
  Burst drops;
  drops.count = 28;
  drops.shape = eng::ParticleShape::Cone;
  drops.cone = 45;
  drops.radius = 0.35f;
  drops.speed = {5, 10};
  drops.size = {0.28f, 0.55f};
  drops.life = {0.8f, 1.1f};
  drops.gravity = 1.5f;
  drops.drag = 0.8f;
  drops.grow1 = 0.5f;
  drops.colors = {{0.62f, 0.04f, 0.08f, 1},
                  {0.30f, 0.02f, 0.06f, 1},
                  {0.90f, 0.12f, 0.14f, 1},
                  {0.12f, 0.06f, 0.10f, 1}};
  AddBurst(root, drops, true);
  // A dark puff of oil where the shell split.
  Burst splat;
  splat.count = 6;
  splat.radius = 0.3f;
  splat.speed = {0.5f, 1.5f};
  splat.size = {0.9f, 1.3f};
  splat.grow0 = 0.6f;
  splat.grow1 = 1.5f;
  splat.life = {0.35f, 0.5f};
  splat.drag = 2;
  splat.colors = {{0.35f, 0.03f, 0.07f, 0.85f}, {0.15f, 0.05f, 0.08f, 0.85f}};
  AddPart(s, root, "Splat", {0, 0, 0.6f}, splat);
  Burst sparks;
  sparks.count = 18;
  sparks.speed = {6, 12};
  sparks.size = {0.12f, 0.22f};
  sparks.life = {0.2f, 0.4f};
  sparks.drag = 3;
  sparks.gravity = 0.5f;
  sparks.colors = HotSparks;
  AddPart(s, root, "Sparks", {0, 0, 0.6f}, sparks);
  AddPart(s, root, "Flash", {0, 0, 0.6f}, Flash(2.4f, 0.12f));
  return root;
}

// Where the bolt strikes the player: it lands when the bolt arrives, a flash, fire, a spray
// of sparks and smoke that drifts up.
SceneObject& BuildBloodNoah(eng::Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject(BossTemplates::FxBloodNoah, parent);
  constexpr float Arrive = FireBolt::FlightTime;
  Burst smoke;
  smoke.at = Arrive;
  smoke.count = 10;
  smoke.radius = 0.4f;
  smoke.speed = {0.6f, 1.6f};
  smoke.size = {0.9f, 1.4f};
  smoke.grow0 = 0.7f;
  smoke.grow1 = 1.8f;
  smoke.life = {0.8f, 1.2f};
  smoke.gravity = -0.08f;
  smoke.drag = 1.5f;
  smoke.colors = {{0.28f, 0.27f, 0.30f, 0.8f}, {0.42f, 0.40f, 0.42f, 0.7f}};
  AddBurst(root, smoke, true);
  Burst sparks;
  sparks.at = Arrive;
  sparks.count = 32;
  sparks.speed = {6, 13};
  sparks.size = {0.1f, 0.22f};
  sparks.life = {0.3f, 0.6f};
  sparks.gravity = 1.2f;
  sparks.drag = 1.5f;
  sparks.colors = HotSparks;
  AddPart(s, root, "Sparks", {0, 0, 0}, sparks);
  Burst fire;
  fire.at = Arrive;
  fire.count = 8;
  fire.speed = {1, 3};
  fire.size = {0.9f, 1.5f};
  fire.grow0 = 0.5f;
  fire.grow1 = 1.2f;
  fire.life = {0.2f, 0.35f};
  fire.colors = {{1.0f, 0.62f, 0.16f, 0.9f}, {1.0f, 0.86f, 0.32f, 0.9f}};
  AddPart(s, root, "Fire", {0, 0, 0}, fire);
  AddPart(s, root, "Flash", {0, 0, 0}, Flash(2.6f, 0.1f, Arrive));
  return root;
}

// The boss bursts: a blinding flash, a fireball, chips of its shell flung out and falling,
// sparks and a cloud of smoke.
SceneObject& BuildCrush(eng::Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject(BossTemplates::FxCrush, parent);
  Burst chips;
  chips.count = 24;
  chips.radius = 0.8f;
  chips.speed = {6, 12};
  chips.size = {0.25f, 0.5f};
  chips.life = {1.0f, 1.5f};
  chips.gravity = 1.6f;
  chips.drag = 0.4f;
  chips.spin = {-540, 540};
  chips.soft = false;
  chips.colors = {{0.58f, 0.26f, 0.90f, 1},
                  {0.32f, 0.12f, 0.52f, 1},
                  {0.62f, 0.64f, 0.72f, 1},
                  {1.0f, 0.80f, 0.20f, 1}};
  AddBurst(root, chips, true);
  Burst fireball;
  fireball.count = 24;
  fireball.radius = 0.9f;
  fireball.speed = {2, 6};
  fireball.size = {1.2f, 2.2f};
  fireball.grow0 = 0.5f;
  fireball.grow1 = 1.4f;
  fireball.life = {0.35f, 0.7f};
  fireball.drag = 3;
  fireball.colors = {{1.0f, 0.88f, 0.35f, 1}, {1.0f, 0.56f, 0.16f, 1}, {1.0f, 0.32f, 0.12f, 1}};
  AddPart(s, root, "Fireball", {0, 0, 0}, fireball);
  Burst smoke;
  smoke.count = 14;
  smoke.radius = 0.8f;
  smoke.speed = {1, 3};
  smoke.size = {1.5f, 2.5f};
  smoke.grow0 = 0.6f;
  smoke.grow1 = 1.6f;
  smoke.life = {1.0f, 1.4f};
  smoke.gravity = -0.05f;
  smoke.drag = 1.2f;
  smoke.colors = {{0.25f, 0.24f, 0.28f, 0.75f}, {0.38f, 0.36f, 0.40f, 0.6f}};
  AddPart(s, root, "Smoke", {0, 0, 0}, smoke);
  Burst sparks;
  sparks.count = 40;
  sparks.speed = {10, 18};
  sparks.size = {0.1f, 0.2f};
  sparks.life = {0.4f, 0.8f};
  sparks.gravity = 1;
  sparks.drag = 1.5f;
  sparks.colors = HotSparks;
  AddPart(s, root, "Sparks", {0, 0, 0}, sparks);
  AddPart(s, root, "Flash", {0, 0, 0}, Flash(7, 0.18f));
  return root;
}

// Green sparkles about the boss and plus signs rising in front of its body.
SceneObject& BuildHealCross(eng::Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject(BossTemplates::FxHealCross, parent);
  Burst sparkles;
  sparkles.count = 16;
  sparkles.radius = 1.5f;
  sparkles.speed = {0.3f, 0.8f};
  sparkles.size = {0.12f, 0.22f};
  sparkles.life = {1.0f, 1.4f};
  sparkles.gravity = -0.15f;
  sparkles.colors = {{0.6f, 1.0f, 0.6f, 1}, {1, 1, 1, 1}};
  AddBurst(root, sparkles, true);
  SceneObject& crosses = s.CreateObject("Crosses", &root);
  // The view puts the effect below the body's middle; the crosses rise in front of it.
  crosses.transform().localPosition = {0, 1.8f, -1.4f};
  Burst plus;
  plus.count = 7;
  plus.radius = 0.6f;
  plus.speed = {0.2f, 0.6f};
  plus.size = {0.45f, 0.7f};
  plus.life = {0.9f, 1.2f};
  plus.gravity = -0.25f;
  plus.colors = {{0.30f, 1.0f, 0.40f, 1}, {0.55f, 1.0f, 0.55f, 1}};
  AddBurst(crosses, plus, false).texture = BossShapes::Plus();
  return root;
}

// Sparks fanning off the outside of the plate that was struck.
SceneObject& BuildImpactBrona(eng::Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject(BossTemplates::FxImpactBrona, parent);
  // The plate's outer face; the plate's +z points out of the ring.
  root.transform().localPosition = {0, 0, 0.35f};
  Burst sparks;
  sparks.count = 32;
  sparks.shape = eng::ParticleShape::Cone;
  sparks.cone = 60;
  sparks.radius = 0.25f;
  sparks.speed = {6, 12};
  sparks.size = {0.2f, 0.34f};
  sparks.life = {0.3f, 0.5f};
  sparks.gravity = 1.2f;
  sparks.drag = 2;
  sparks.colors = {{1, 1, 0.85f, 1}, {1.0f, 0.80f, 0.30f, 1}, {0.70f, 0.95f, 1, 1}};
  AddBurst(root, sparks, true);
  Burst flash = Flash(2.4f, 0.12f);
  flash.colors = {{1.0f, 0.95f, 0.6f, 1}};
  AddPart(s, root, "Flash", {0, 0, 0}, flash);
  return root;
}

// A glowing dart along +z with a streak of sparks; the bolt's own code flies and removes it.
SceneObject& BuildFireBolt(eng::Scene& s, SceneObject* parent) {
  static const eng::MeshPtr core = eng::Mesh::Capsule(0.17f, 2.8f, 10);
  static const eng::MeshPtr glow = eng::Mesh::Capsule(0.36f, 3.4f, 12);
  static const eng::MaterialPtr coreMat = BossShapes::Lamp({1.0f, 0.98f, 0.78f, 1});
  static const eng::MaterialPtr glowMat = [] {
    eng::MaterialPtr m = BossShapes::Lamp({1.0f, 0.80f, 0.30f, 0.35f});
    m->transparent = true;
    return m;
  }();
  SceneObject& root = s.CreateObject(BossTemplates::FxFireBolt, parent);
  root.AddComponent<FireBolt>();
  for (auto [name, mesh, mat] : {std::tuple{"Glow", glow, glowMat}, {"Core", core, coreMat}}) {
    SceneObject& o = s.CreateObject(name, &root);
    o.transform().SetLocalEulerAngles({90, 0, 0});  // the capsule's length along z
    o.AddComponent<eng::MeshRenderer>(mesh, mat);
  }
  SceneObject& trail = s.CreateObject("Sparks", &root);
  trail.transform().SetLocalEulerAngles({0, 180, 0});
  auto& ps = trail.AddComponent<eng::ParticleSystem>();
  ps.rateOverTime = 300;
  ps.shapeRadius = 0.2f;
  ps.coneAngle = 30;
  ps.startSpeed = {1, 4};
  ps.startSize = {0.25f, 0.5f};
  ps.startLifetime = {0.12f, 0.25f};
  ps.startColorChoices = HotSparks;
  ps.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps.texture = BossShapes::SoftDot();
  return root;
}

}  // namespace

void Register() {
  const std::pair<const char*, eng::Templates::Builder> all[] = {
      {BossTemplates::FxBlood, BuildBlood},
      {BossTemplates::FxBloodNoah, BuildBloodNoah},
      {BossTemplates::FxCrush, BuildCrush},
      {BossTemplates::FxHealCross, BuildHealCross},
      {BossTemplates::FxImpactBrona, BuildImpactBrona},
      {BossTemplates::FxFireBolt, BuildFireBolt},
  };
  for (const auto& [name, build] : all)
    if (!eng::Templates::Has(name)) eng::Templates::Register(name, build);
}

}  // namespace BossEffects
