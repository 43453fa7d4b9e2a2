#include "src/scenes/round_templates.h"

#include <cmath>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "src/gameplay/force_push.h"
#include "src/gameplay/rotator.h"
#include "src/scenes/robot_template.h"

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

eng::SceneObject& Solid(eng::Scene& s, eng::SceneObject& parent, const char* name,
                        const MeshPtr& mesh, const MaterialPtr& mat, glm::vec3 pos,
                        glm::vec3 scale) {
  eng::SceneObject& o = s.CreateObject(name, &parent);
  o.transform().localPosition = pos;
  o.transform().localScale = scale;
  o.AddComponent<eng::MeshRenderer>(mesh, mat);
  return o;
}

// A slab floating in the sky from z = 0 to 100: the deck, its dark flanks, centre dashes
// and, on both sides, a low white wall with blocks of the four group colours.
eng::SceneObject& BuildRoad(eng::Scene& s, eng::SceneObject* parent) {
  const Look& k = L();
  eng::SceneObject& root = s.CreateObject(RoadSegment, parent);
  float half = SegmentLength * 0.5f;
  Solid(s, root, "Deck", k.box, k.road, {0, -0.15f, half},
        {2 * RoadHalfWidth, 0.3f, SegmentLength});
  Solid(s, root, "Under", k.box, k.roadSide, {0, -0.75f, half},
        {2 * RoadHalfWidth - 0.6f, 0.9f, SegmentLength});
  for (int i = 0; i < 10; ++i)
    Solid(s, root, "Dash", k.box, k.stripe, {0, 0.005f, 5.0f + 10.0f * float(i)},
          {0.14f, 0.02f, 3.5f});
  for (int side : {-1, 1}) {
    float x = float(side) * (RoadHalfWidth + 0.2f);
    Solid(s, root, "Wall", k.box, k.wall, {x, 0.25f, half}, {0.4f, 0.5f, SegmentLength});
    for (int i = 0; i < 10; ++i)
      Solid(s, root, "WallBlock", k.box, k.palette[(i + (side > 0 ? 2 : 0)) % 4],
            {x, 0.52f, 5.0f + 10.0f * float(i)}, {0.46f, 0.12f, 4.0f});
  }
  return root;
}

// An arch over the road with a chequered banner; the finish gate also paints a chequered
// line on the road.
eng::SceneObject& BuildGate(eng::Scene& s, eng::SceneObject* parent, const char* name,
                            bool finish) {
  const Look& k = L();
  eng::SceneObject& root = s.CreateObject(name, parent);
  const MaterialPtr& pillar = finish ? k.palette[0] : k.palette[3];
  for (int side : {-1, 1}) {
    float x = float(side) * (RoadHalfWidth + 0.5f);
    Solid(s, root, "Pillar", k.cylinder, pillar, {x, 2.0f, 0}, {0.7f, 4.0f, 0.7f});
    Solid(s, root, "Cap", k.sphere, k.wall, {x, 4.2f, 0}, {0.9f, 0.9f, 0.9f});
  }
  constexpr int Squares = 16;
  float w = 2 * (RoadHalfWidth + 0.5f) / Squares;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < Squares; ++i)
      Solid(s, root, "Banner", k.box, (i + row) % 2 ? k.dark : k.wall,
            {-(RoadHalfWidth + 0.5f) + w * (float(i) + 0.5f), 3.55f + 0.45f * float(row), 0},
            {w, 0.45f, 0.2f});
  if (finish)
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < Squares; ++i)
        if ((i + row) % 2)
          Solid(s, root, "Line", k.box, k.dark,
                {-RoadHalfWidth + (2 * RoadHalfWidth / Squares) * (float(i) + 0.5f), 0.01f,
                 0.45f * (float(row) - 0.5f)},
                {2 * RoadHalfWidth / Squares, 0.02f, 0.45f});
  return root;
}

// Puffs of white spheres; variant v picks the number and spread of the puffs.
eng::SceneObject& BuildCloud(eng::Scene& s, eng::SceneObject* parent, int v) {
  const Look& k = L();
  eng::SceneObject& root = s.CreateObject("Cloud", parent);
  int puffs = 4 + v;
  for (int i = 0; i < puffs; ++i) {
    float t = float(i) / float(puffs - 1) - 0.5f;
    float size = 6.0f + 3.0f * std::cos(t * 3.0f) + float((i * 7 + v) % 3);
    Solid(s, root, "Puff", k.sphere, k.cloud,
          {t * (10.0f + 4.0f * float(v)), 0.4f * size * std::cos(t * 2.0f), float((i * 5) % 3)},
          {size, size * 0.7f, size * 0.8f});
  }
  return root;
}

// The robot in pieces, each flung by a push and falling under gravity.
eng::SceneObject& BuildDebris(eng::Scene& s, eng::SceneObject* parent) {
  const Look& k = L();
  eng::SceneObject& root = s.CreateObject(RobotDebris, parent);
  struct Piece {
    const MeshPtr* mesh;
    const MaterialPtr* mat;
    glm::vec3 pos, scale;
  };
  const Piece pieces[] = {
      {&k.cylinder, &k.robotWheel, {0, 0.38f, 0}, {0.76f, 0.22f, 0.76f}},
      {&k.box, &k.robotBody, {0, 1.0f, 0}, {0.5f, 0.45f, 0.4f}},
      {&k.box, &k.robotBody, {0.15f, 1.4f, 0.05f}, {0.4f, 0.3f, 0.35f}},
      {&k.box, &k.robotHead, {0, 1.95f, 0}, {0.55f, 0.5f, 0.5f}},
      {&k.sphere, &k.robotHead, {-0.3f, 1.3f, 0}, {0.2f, 0.2f, 0.2f}},
      {&k.sphere, &k.robotHead, {0.3f, 1.3f, 0}, {0.2f, 0.2f, 0.2f}},
      {&k.box, &k.robotBody, {-0.3f, 1.5f, 0}, {0.14f, 0.4f, 0.14f}},
      {&k.box, &k.robotBody, {0.3f, 1.5f, 0}, {0.14f, 0.4f, 0.14f}},
      {&k.box, &k.robotWheel, {0, 0.7f, 0.1f}, {0.3f, 0.15f, 0.3f}},
  };
  int n = 0;
  for (const Piece& p : pieces) {
    eng::SceneObject& o = Solid(s, root, "Piece", *p.mesh, *p.mat, p.pos, p.scale);
    // Each piece flies off in its own direction.
    o.transform().SetLocalEulerAngles({0, 40.0f * float(n++) - 160.0f, 0});
    auto& body = o.AddComponent<eng::Rigidbody>();
    body.angularVelocity = eng::Random::insideUnitSphere() * 8.0f;
    body.drag = 0.2f;
    o.AddComponent<forcePush>();
  }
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
}

}  // namespace RoundTemplates
