#include "src/scenes/round_templates.h"

#include <algorithm>
#include <cmath>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/force_push.h"
#include "src/gameplay/g_model.h"
#include "src/gameplay/rotator.h"
#include "src/gameplay/snd_entity.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/robot_template.h"
#include "src/scenes/template_parts.h"

namespace RoundTemplates {
namespace {

using eng::Color;
using eng::Material;
using eng::MaterialPtr;
using eng::Mesh;
using eng::MeshPtr;

const Color Palette[4] = {{1.00f, 0.36f, 0.40f, 1},
                          {1.00f, 0.80f, 0.16f, 1},
                          {0.22f, 0.86f, 0.56f, 1},
                          {0.24f, 0.60f, 1.00f, 1}};

struct Box {
  glm::vec3 center, size;
};

// One mesh of many scaled and moved copies of a unit shape, so a road segment is a handful
// of objects rather than dozens (each object costs a little every frame).
MeshPtr Merge(const MeshPtr& unit, const std::vector<Box>& boxes) {
  auto m = std::make_shared<Mesh>();
  for (const Box& b : boxes) {
    auto base = uint32_t(m->vertices.size());
    for (eng::MeshVertex v : unit->vertices) {
      v.position = v.position * b.size + b.center;
      v.normal = glm::normalize(v.normal / b.size);
      m->vertices.push_back(v);
    }
    for (uint32_t i : unit->indices) m->indices.push_back(base + i);
  }
  m->MarkChanged();
  return m;
}

struct Look {
  MeshPtr box = Mesh::Box();
  MeshPtr sphere = Mesh::Sphere(0.5f, 12, 8);
  MeshPtr cylinder = Mesh::Cylinder(0.5f, 1.0f, 16);
  MaterialPtr road = Material::Lit(RoadColor);
  MaterialPtr roadSide = Material::Lit(RoadSideColor);
  MaterialPtr stripe = Material::Lit(StripeColor);
  MaterialPtr wall = Material::Lit(WallColor);
  MaterialPtr dark = Material::Lit({0.12f, 0.13f, 0.18f, 1});
  MaterialPtr cloud = [] {
    auto m = Material::Lit(CloudColor);
    m->emissive = {0.35f, 0.37f, 0.42f, 1};
    return m;
  }();
  MaterialPtr palette[4] = {Material::Lit(Palette[0]), Material::Lit(Palette[1]),
                            Material::Lit(Palette[2]), Material::Lit(Palette[3])};
  MaterialPtr robotBody = Material::Lit(RobotTemplate::BodyColor);
  MaterialPtr robotHead = Material::Lit(RobotTemplate::HeadColor);
  MaterialPtr robotWheel = Material::Lit(RobotTemplate::WheelColor);
};

const Look& L() {
  static Look look;
  return look;
}

// A slab floating in the sky from z = 0 to 100: the deck, its dark flanks, centre dashes
// and, on both sides, a low white wall with blocks of the four group colours.
struct RoadMeshes {
  MeshPtr deck, under, dashes, walls, blocks[4];
  RoadMeshes() {
    const Look& k = L();
    float half = SegmentLength * 0.5f;
    deck = Merge(k.box, {{{0, -0.15f, half}, {2 * RoadHalfWidth, 0.3f, SegmentLength}}});
    under = Merge(k.box, {{{0, -0.75f, half}, {2 * RoadHalfWidth - 0.6f, 0.9f, SegmentLength}}});
    std::vector<Box> dash, wall, block[4];
    for (int i = 0; i < 10; ++i)
      dash.push_back({{0, 0.005f, 5.0f + 10.0f * float(i)}, {0.14f, 0.02f, 3.5f}});
    for (int side : {-1, 1}) {
      float x = float(side) * (RoadHalfWidth + 0.2f);
      wall.push_back({{x, 0.25f, half}, {0.4f, 0.5f, SegmentLength}});
      for (int i = 0; i < 10; ++i)
        block[(i + (side > 0 ? 2 : 0)) % 4].push_back(
            {{x, 0.52f, 5.0f + 10.0f * float(i)}, {0.46f, 0.12f, 4.0f}});
    }
    dashes = Merge(k.box, dash);
    walls = Merge(k.box, wall);
    for (int c = 0; c < 4; ++c) blocks[c] = Merge(k.box, block[c]);
  }
};

void Draw(eng::Scene& s, eng::SceneObject& parent, const char* name, const MeshPtr& mesh,
          const MaterialPtr& mat) {
  s.CreateObject(name, &parent).AddComponent<eng::MeshRenderer>(mesh, mat);
}

eng::SceneObject& BuildRoad(eng::Scene& s, eng::SceneObject* parent) {
  const Look& k = L();
  static const RoadMeshes m;
  eng::SceneObject& root = s.CreateObject(RoadSegment, parent);
  Draw(s, root, "Deck", m.deck, k.road);
  Draw(s, root, "Under", m.under, k.roadSide);
  Draw(s, root, "Dashes", m.dashes, k.stripe);
  Draw(s, root, "Walls", m.walls, k.wall);
  for (int c = 0; c < 4; ++c) Draw(s, root, "WallBlocks", m.blocks[c], k.palette[c]);
  return root;
}

// An arch over the road with a chequered banner; the finish gate also paints a chequered
// line on the road, the start gate stands on the first stretch of road behind the start.
struct GateMeshes {
  MeshPtr pillars, caps, bannerLight, bannerDark, line, startDeck, startUnder, startWalls;
  GateMeshes() {
    const Look& k = L();
    float px = RoadHalfWidth + 0.5f;
    pillars = Merge(k.cylinder,
                    {{{-px, 2.0f, 0}, {0.7f, 4.0f, 0.7f}}, {{px, 2.0f, 0}, {0.7f, 4.0f, 0.7f}}});
    caps = Merge(k.sphere,
                 {{{-px, 4.2f, 0}, {0.9f, 0.9f, 0.9f}}, {{px, 4.2f, 0}, {0.9f, 0.9f, 0.9f}}});
    constexpr int Squares = 16;
    float w = 2 * px / Squares, lw = 2 * RoadHalfWidth / Squares;
    std::vector<Box> light, dark, ln;
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < Squares; ++i) {
        Box b{{-px + w * (float(i) + 0.5f), 3.55f + 0.45f * float(row), 0}, {w, 0.45f, 0.2f}};
        ((i + row) % 2 ? dark : light).push_back(b);
        if ((i + row) % 2)
          ln.push_back(
              {{-RoadHalfWidth + lw * (float(i) + 0.5f), 0.01f, 0.45f * (float(row) - 0.5f)},
               {lw, 0.02f, 0.45f}});
      }
    bannerLight = Merge(k.box, light);
    bannerDark = Merge(k.box, dark);
    line = Merge(k.box, ln);
    constexpr float Behind = 30, Ahead = 17;
    float len = Behind + Ahead, mid = (Ahead - Behind) * 0.5f;
    startDeck = Merge(k.box, {{{0, -0.15f, mid}, {2 * RoadHalfWidth, 0.3f, len}}});
    startUnder = Merge(k.box, {{{0, -0.75f, mid}, {2 * RoadHalfWidth - 0.6f, 0.9f, len}}});
    startWalls = Merge(k.box, {{{-(RoadHalfWidth + 0.2f), 0.25f, mid}, {0.4f, 0.5f, len}},
                               {{RoadHalfWidth + 0.2f, 0.25f, mid}, {0.4f, 0.5f, len}}});
  }
};

// The finish gate's whoosh as the robot passes under it: a timed sound on the round's
// go_fx source (none when the table lacks it: the sound object then removes itself).
class FinishGateSound : public GModel {
public:
  static constexpr float Ttl = 1.5f;  // longer than the clip; nothing plays on past it
  void Start() override {
    Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) {
      auto& sound = scene().CreateObject(FinishGateSoundName).AddComponent<snd_entity>();
      sound.a = SoundManager::go_fx;
      sound.delay = 0;
      sound.ttl = Ttl;
    });
  }
};

eng::SceneObject& BuildGate(eng::Scene& s, eng::SceneObject* parent, const char* name,
                            bool finish) {
  const Look& k = L();
  static const GateMeshes m;
  eng::SceneObject& root = s.CreateObject(name, parent);
  Draw(s, root, "Pillars", m.pillars, finish ? k.palette[0] : k.palette[3]);
  Draw(s, root, "Caps", m.caps, k.wall);
  Draw(s, root, "Banner", m.bannerLight, k.wall);
  Draw(s, root, "Banner", m.bannerDark, k.dark);
  if (finish) {
    Draw(s, root, "Line", m.line, k.dark);
    root.AddComponent<FinishGateSound>();
  } else {
    Draw(s, root, "Deck", m.startDeck, k.road);
    Draw(s, root, "Under", m.startUnder, k.roadSide);
    Draw(s, root, "Walls", m.startWalls, k.wall);
  }
  return root;
}

// Puffs of white spheres in one mesh; variant v picks the number and spread of the puffs.
MeshPtr CloudMesh(int v) {
  std::vector<Box> puffs;
  int n = 4 + v;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / float(n - 1) - 0.5f;
    float size = 6.0f + 3.0f * std::cos(t * 3.0f) + float((i * 7 + v) % 3);
    puffs.push_back(
        {{t * (10.0f + 4.0f * float(v)), 0.4f * size * std::cos(t * 2.0f), float((i * 5) % 3)},
         {size, size * 0.7f, size * 0.8f}});
  }
  return Merge(L().sphere, puffs);
}

eng::SceneObject& BuildCloud(eng::Scene& s, eng::SceneObject* parent, int v) {
  static const MeshPtr meshes[3] = {CloudMesh(0), CloudMesh(1), CloudMesh(2)};
  eng::SceneObject& root = s.CreateObject("Cloud", parent);
  root.AddComponent<eng::MeshRenderer>(meshes[v], L().cloud);
  return root;
}

// A piece of debris lands and bounces on the road deck, and falls past its edges.
class DebrisFloor : public eng::Component {
public:
  float lift = 0.1f;  // half the piece's height, roughly
  void Update() override {
    auto* body = sceneObject().GetComponent<eng::Rigidbody>();
    glm::vec3 p = transform().position();
    if (!body || std::abs(p.x) > RoadHalfWidth || p.y >= lift) return;
    transform().SetPosition({p.x, lift, p.z});
    if (body->velocity.y < 0) body->velocity.y *= -0.35f;
    body->velocity.x *= 0.85f;
    body->velocity.z *= 0.85f;
    body->angularVelocity *= 0.8f;
  }
};

// The robot in pieces, each flung by a push and falling under gravity.
eng::SceneObject& BuildDebris(eng::Scene& s, eng::SceneObject* parent) {
  const Look& k = L();
  eng::SceneObject& root = s.CreateObject(RobotDebris, parent);
  struct Piece {
    const MeshPtr* mesh;
    const MaterialPtr* mat;
    glm::vec3 pos, scale;
    float yaw;  // the way it flies, degrees from straight on (+z, into what was hit)
  };
  // Spread all round, the big pieces back and to both sides, away from what was hit.
  const Piece pieces[] = {
      {&k.cylinder, &k.robotWheel, {0, 0.38f, 0}, {0.76f, 0.22f, 0.76f}, 150},
      {&k.box, &k.robotBody, {0, 1.0f, 0}, {0.5f, 0.45f, 0.4f}, -130},
      {&k.box, &k.robotBody, {0.15f, 1.4f, 0.05f}, {0.4f, 0.3f, 0.35f}, 120},
      {&k.box, &k.robotHead, {0, 1.95f, 0}, {0.55f, 0.5f, 0.5f}, 180},
      {&k.sphere, &k.robotHead, {-0.3f, 1.3f, 0}, {0.2f, 0.2f, 0.2f}, -80},
      {&k.sphere, &k.robotHead, {0.3f, 1.3f, 0}, {0.2f, 0.2f, 0.2f}, 80},
      {&k.box, &k.robotBody, {-0.3f, 1.5f, 0}, {0.14f, 0.4f, 0.14f}, -40},
      {&k.box, &k.robotBody, {0.3f, 1.5f, 0}, {0.14f, 0.4f, 0.14f}, 40},
      {&k.box, &k.robotWheel, {0, 0.7f, 0.1f}, {0.3f, 0.15f, 0.3f}, -165},
  };
  for (const Piece& p : pieces) {
    eng::SceneObject& o = TemplateParts::Part(s, root, "Piece", *p.mesh, *p.mat, p.pos, p.scale);
    o.transform().SetLocalEulerAngles({0, p.yaw, 0});
    auto& body = o.AddComponent<eng::Rigidbody>();
    // Heavy enough, and slowed hard enough as they scrape along, that the push scatters the
    // pieces a few units round the crash where the closing shot looks, not off the road.
    body.mass = 3.0f;
    body.angularVelocity = eng::Random::insideUnitSphere() * 8.0f;
    body.drag = 2.0f;
    o.AddComponent<forcePush>();
    o.AddComponent<DebrisFloor>().lift = 0.5f * std::min({p.scale.x, p.scale.y, p.scale.z});
  }
  return root;
}

// A shower of confetti in the four group colours and white, falling from above the road.
eng::SceneObject& BuildConfetti(eng::Scene& s, eng::SceneObject* parent) {
  eng::SceneObject& root = s.CreateObject(Confetti, parent);
  root.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
  auto& ps = root.AddComponent<eng::ParticleSystem>();
  ps.looping = false;
  ps.duration = 3;
  ps.rateOverTime = 0;
  ps.bursts = {{0, 160}, {0.4f, 120}, {0.9f, 80}};
  ps.coneAngle = 55;
  ps.shapeRadius = 2.5f;
  ps.startSpeed = {6, 12};
  ps.startLifetime = {2.5f, 4};
  ps.startSize = {0.2f, 0.35f};
  ps.angularVelocity = {-360, 360};
  ps.gravityModifier = 0.35f;
  ps.drag = 0.6f;
  for (const Color& c : Palette) ps.startColorChoices.push_back(c);
  ps.startColorChoices.push_back(WallColor);
  ps.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {0.8f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps.stopAction = eng::ParticleStopAction::Destroy;
  return root;
}

template <class F>
void Reg(const std::string& name, F build) {
  if (!eng::Templates::Has(name))
    eng::Templates::Register(
        name,
        [build](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& { return build(s, p); });
}

}  // namespace

const std::vector<std::string>& Clouds() {
  static const std::vector<std::string> names{"Cloud_0", "Cloud_1", "Cloud_2"};
  return names;
}

CfgRoad MakeRoadConfig() {
  CfgRoad c;
  for (const Color& p : Palette) c.ColorStack.push_back(eng::Color32::From(p));
  return c;
}

void Register() {
  Reg(RoadSegment, BuildRoad);
  Reg(StartGate, [](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
    return BuildGate(s, p, StartGate, false);
  });
  Reg(FinishGate, [](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
    return BuildGate(s, p, FinishGate, true);
  });
  for (int v = 0; v < 3; ++v)
    Reg(Clouds()[size_t(v)], [v](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
      return BuildCloud(s, p, v);
    });
  Reg(RobotDebris, BuildDebris);
  Reg(Confetti, BuildConfetti);
}

}  // namespace RoundTemplates
