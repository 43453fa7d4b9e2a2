#include "src/scenes/boss_armour.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "src/boss/boss_color_plate.h"
#include "src/boss/ring_rotator.h"
#include "src/scenes/boss_shapes.h"
#include "src/scenes/boss_templates.h"

namespace BossArmour {
namespace {

using eng::Color;
using eng::MaterialPtr;
using eng::MeshPtr;

constexpr float TileDegrees = 22.5f;  // each plate's share of the arc
constexpr float PanelDepth = 0.36f;
constexpr float Seam = 0.06f;  // between neighbouring plates
constexpr float Height = Top - Bottom;
constexpr float Middle = 0.5f * (Top + Bottom);

struct Kind {
  const char* name;
  float radius;
  float arc;        // degrees
  float baseAngle;  // where the arc's middle starts, degrees about the vertical
  Color color, inset, rim;
  float period;  // seconds per pass over the curve
  eng::AnimationCurve turn;
};

// Keys with flat tangents: every stretch eases in and out, equal neighbours hold.
eng::AnimationCurve Eased(std::vector<std::pair<float, float>> keys) {
  eng::AnimationCurve c;
  for (auto [t, v] : keys) c.AddKey(t, v);
  return c;
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      // A steady turn.
      {BossTemplates::PlateNarrow, NarrowRadius, 45, 0, Color{1.0f, 0.70f, 0.10f, 1},
       Color{0.78f, 0.44f, 0.06f, 1}, Color{1.0f, 0.95f, 0.55f, 1}, 3.0f,
       eng::AnimationCurve::Linear(0, 0, 1, 1)},
      // Quarter turns the other way, with a short stop after each.
      {BossTemplates::PlateWide, WideRadius, 90, 120, Color{0.10f, 0.74f, 0.80f, 1},
       Color{0.05f, 0.42f, 0.52f, 1}, Color{0.60f, 1.0f, 1.0f, 1}, 4.0f,
       Eased({{0, 0},
              {0.2f, -0.25f},
              {0.25f, -0.25f},
              {0.45f, -0.5f},
              {0.5f, -0.5f},
              {0.7f, -0.75f},
              {0.75f, -0.75f},
              {0.95f, -1},
              {1, -1}})},
      // Half a turn out and back.
      {BossTemplates::HalfRing, HalfRingRadius, 180, 240, Color{0.96f, 0.28f, 0.26f, 1},
       Color{0.62f, 0.12f, 0.16f, 1}, Color{1.0f, 0.78f, 0.55f, 1}, 6.0f,
       Eased({{0, 0}, {0.5f, 0.5f}, {1, 0}})},
  };
  return kinds;
}

int Tiles(const Kind& k) { return int(std::lround(k.arc / TileDegrees)); }
// Neighbouring plates' contact volumes stop just short of each other at the ring's inner
// side, so they never touch (each would show an impact); the wedge left between them at the
// outer side is far narrower than a ball.
float TileWidth(const Kind& k) {
  return 2 * (k.radius - Thickness * 0.5f) * std::tan(glm::radians(TileDegrees * 0.5f)) - 0.02f;
}

// Plate i of an arc: on the ring, its +z pointing out of it.
struct TilePlace {
  glm::vec3 pos;
  float yaw;
};
TilePlace TileAt(const Kind& k, int i) {
  float yaw = -k.arc * 0.5f + TileDegrees * (float(i) + 0.5f);
  float rad = glm::radians(yaw);
  return {{k.radius * std::sin(rad), Middle, k.radius * std::cos(rad)}, yaw};
}

// The meshes of a whole arc in the arc's own frame: plates with their straps, the sunken
// insets, the glowing rims and the bolts, one mesh each so a piece draws as four objects.
struct ArcMeshes {
  MeshPtr panels, insets, rims, bolts;
};

ArcMeshes BuildArcMeshes(const Kind& k) {
  float width = 2 * k.radius * std::tan(glm::radians(TileDegrees * 0.5f)) - Seam;
  MeshPtr panel = BossShapes::RoundedBox({width, Height, PanelDepth}, 0.14f);
  MeshPtr inset = BossShapes::RoundedBox({width - 0.3f, Height - 0.7f, 0.1f}, 0.05f, 2);
  MeshPtr rim = BossShapes::RoundedBox({width - 0.06f, 0.18f, 0.16f}, 0.07f, 2);
  // Straps across every plate line up into bands round the ring: they show it turning.
  MeshPtr strap = BossShapes::RoundedBox({width - 0.02f, 0.24f, 0.12f}, 0.05f, 2);
  MeshPtr bolt = eng::Mesh::Sphere(0.09f, 8, 5);
  ArcMeshes a{std::make_shared<eng::Mesh>(), std::make_shared<eng::Mesh>(),
              std::make_shared<eng::Mesh>(), std::make_shared<eng::Mesh>()};
  float front = PanelDepth * 0.5f;
  for (int i = 0; i < Tiles(k); ++i) {
    TilePlace p = TileAt(k, i);
    glm::mat4 tile = BossShapes::Place(p.pos, {0, p.yaw, 0});
    BossShapes::Append(*a.panels, *panel, tile);
    BossShapes::Append(*a.insets, *inset, tile * BossShapes::Place({0, 0, front}));
    for (float y : {-1.0f, 1.0f}) {
      BossShapes::Append(*a.rims, *rim,
                         tile * BossShapes::Place({0, y * (Height * 0.5f - 0.15f), front}));
      BossShapes::Append(*a.panels, *strap, tile * BossShapes::Place({0, y * 0.6f, front + 0.04f}));
      for (float x : {-1.0f, 1.0f}) {
        glm::vec3 corner{x * (width * 0.5f - 0.24f), y * (Height * 0.5f - 0.5f), front + 0.03f};
        BossShapes::Append(*a.bolts, *bolt, tile * BossShapes::Place(corner));
        BossShapes::Append(*a.bolts, *bolt,
                           tile * BossShapes::Place({corner.x, y * 0.6f, front + 0.1f}));
      }
    }
  }
  for (const MeshPtr& m : {a.panels, a.insets, a.rims, a.bolts}) m->MarkChanged();
  return a;
}

struct KindLook {
  ArcMeshes meshes;
  MaterialPtr panel, inset, rim, bolt;
};

const KindLook& LookOf(size_t kind) {
  static const std::vector<KindLook> looks = [] {
    std::vector<KindLook> v;
    for (const Kind& k : Kinds())
      v.push_back({BuildArcMeshes(k), BossShapes::Glowing(k.color, 0.12f),
                   BossShapes::Glowing(k.inset, 0.05f), BossShapes::Glowing(k.rim, 0.55f),
                   eng::Material::Lit({0.86f, 0.88f, 0.92f, 1})});
    return v;
  }();
  return looks[kind];
}

void Draw(eng::Scene& s, eng::SceneObject& parent, const char* name, const MeshPtr& mesh,
          const MaterialPtr& mat) {
  s.CreateObject(name, &parent).AddComponent<eng::MeshRenderer>(mesh, mat);
}

eng::SceneObject& BuildPiece(eng::Scene& s, eng::SceneObject* parent, size_t kind) {
  const Kind& k = Kinds()[kind];
  const KindLook& look = LookOf(kind);
  eng::SceneObject& root = s.CreateObject(k.name, parent);
  auto& turn = root.AddComponent<RingRotator>();
  turn.periodTime = k.period;
  turn.cv = k.turn;

  // The rotator owns the root's rotation; the arc's own start angle sits one level down.
  eng::SceneObject& arc = s.CreateObject("Arc", &root);
  arc.transform().SetLocalEulerAngles({0, k.baseAngle, 0});
  Draw(s, arc, "Panels", look.meshes.panels, look.panel);
  Draw(s, arc, "Insets", look.meshes.insets, look.inset);
  Draw(s, arc, "Rims", look.meshes.rims, look.rim);
  Draw(s, arc, "Bolts", look.meshes.bolts, look.bolt);

  // One contact volume per plate, each plate's outside along its +z: impacts fan out there.
  for (int i = 0; i < Tiles(k); ++i) {
    TilePlace p = TileAt(k, i);
    eng::SceneObject& plate = s.CreateObject("Plate", &arc);
    plate.transform().localPosition = p.pos;
    plate.transform().SetLocalEulerAngles({0, p.yaw, 0});
    auto& box = plate.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {TileWidth(k), Height, Thickness};
    plate.AddComponent<BossColorPlate>().fxImpactBrona = BossTemplates::FxImpactBrona;
  }
  return root;
}

}  // namespace

void Register() {
  for (size_t kind = 0; kind < Kinds().size(); ++kind) {
    const std::string name = Kinds()[kind].name;
    if (!eng::Templates::Has(name))
      eng::Templates::Register(name,
                               [kind](eng::Scene& s, eng::SceneObject* p) -> eng::SceneObject& {
                                 return BuildPiece(s, p, kind);
                               });
  }
}

}  // namespace BossArmour
