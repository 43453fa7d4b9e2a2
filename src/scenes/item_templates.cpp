/*
 * Builds the road's items and their particle bursts as object trees of simple meshes, and files
 * each builder under a template name. An item's builder makes a root, puts the item component on
 * it and hangs the drawn parts below, with meshes and materials taken from one shared set. Items
 * refer to their effects and floor label by template name, so those names have to be registered as
 * well. Register does this for the whole set at once, and the factory set-ups call it before they
 * list the item kinds.
 */
#include "src/scenes/item_templates.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/euler.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "src/gameplay/rotator.h"
#include "src/gameplay/tport_line.h"
#include "src/scenes/round_templates.h"
#include "src/scenes/template_parts.h"
#include "src/stage/item_factory.h"
#include "src/stage/item_h_mover.h"
#include "src/stage/item_lazer.h"
#include "src/stage/item_simple.h"
#include "src/stage/item_walk_ball.h"

namespace ItemTemplates {
namespace {

using eng::Color;
using eng::Material;
using eng::MaterialPtr;
using eng::Mesh;
using eng::MeshPtr;
using eng::SceneObject;
using TemplateParts::Part;

constexpr Color Gold{1.0f, 0.78f, 0.18f, 1};
constexpr Color JewelColor{0.30f, 0.95f, 1.0f, 1};
constexpr Color CrateColor{0.55f, 0.68f, 0.30f, 1};
constexpr Color BlockColor{0.93f, 0.46f, 0.22f, 1};
constexpr Color BlockEdge{0.35f, 0.20f, 0.16f, 1};
constexpr Color BarrelColor{0.88f, 0.16f, 0.18f, 1};
constexpr Color MetalColor{0.62f, 0.66f, 0.74f, 1};
constexpr Color PostColor{0.20f, 0.22f, 0.30f, 1};
constexpr Color BeamColor{1.0f, 0.18f, 0.22f, 1};
// The beam as it shows: the lamps' red with their glow added, inside a faint halo.
constexpr Color BeamCoreColor{1.0f, 0.53f, 0.57f, 1};
// The alpha of 0.35 counts because the glow line is set to blended; the core line is not.
constexpr Color BeamGlowColor{1.0f, 0.3f, 0.3f, 0.35f};
constexpr float BeamCoreWidth = 0.08f;
constexpr float BeamGlowWidth = 0.3f;
// About halfway up the poles, which reach from 0.1 to 1.4, and well below the lamps centred at
// 1.45.
constexpr float BeamHeight = 0.7f;  // above the posts' feet
constexpr Color BallColor{0.62f, 0.30f, 0.95f, 1};

constexpr float CoinSpin = 150;  // degrees per second

// A lit material that also gives off a share of its own colour: Gold at 0.2 gets an emissive of
// (0.2, 0.156, 0.036).
MaterialPtr Glowing(Color c, float glow) {
  MaterialPtr m = Material::Lit(c);
  m->emissive = {c.r * glow, c.g * glow, c.b * glow, 1};
  return m;
}

// The one set of meshes and materials the builders draw on, so a change here reaches each item
// that uses the entry: gold, for one, is on the coins and on the bullet box's shells. The plain
// cylinder, cone and sphere are 1 across, and the first two 1 high, so the scale given to a Part
// reads directly as its width and height.
struct Look {
  MeshPtr box = Mesh::Box();
  MeshPtr coin = Mesh::Cylinder(0.36f, 0.09f, 14);
  // Narrower than the coin but 0.02 thicker, so it stands out by 0.01 on both faces.
  MeshPtr coinRim = Mesh::Cylinder(0.26f, 0.11f, 14);
  MeshPtr gem = Mesh::Sphere(0.3f, 6, 4);
  MeshPtr cylinder = Mesh::Cylinder(0.5f, 1.0f, 14);
  MeshPtr cone = Mesh::Cone(0.5f, 1.0f, 8);
  MeshPtr sphere = Mesh::Sphere(0.5f, 14, 10);
  // The four group colours of the road palette, shared by every coin of a colour.
  std::vector<MaterialPtr> groups = [] {
    std::vector<MaterialPtr> g;
    // Keeps the order of ColorStack, so an index into the road's colours also picks the matching
    // coin material.
    for (const eng::Color32& c : RoundTemplates::MakeRoadConfig().ColorStack)
      g.push_back(Glowing(c.ToColor(), 0.25f));
    return g;
  }();
  MaterialPtr gold = Glowing(Gold, 0.2f);
  MaterialPtr jewel = Glowing(JewelColor, 0.45f);
  MaterialPtr crate = Material::Lit(CrateColor);
  MaterialPtr block = Material::Lit(BlockColor);
  MaterialPtr blockEdge = Material::Lit(BlockEdge);
  MaterialPtr barrel = Material::Lit(BarrelColor);
  MaterialPtr metal = Material::Lit(MetalColor);
  MaterialPtr post = Material::Lit(PostColor);
  // The laser's lamps. Emissive added to BeamColor gives green 0.18 + 0.35 = 0.53 and blue 0.22 +
  // 0.35 = 0.57, which are the values of BeamCoreColor; change one and the other has to follow, or
  // lamps and beam no longer match.
  MaterialPtr beam = [] {
    MaterialPtr m = Material::Unlit(BeamColor);
    m->emissive = {1.0f, 0.35f, 0.35f, 1};
    return m;
  }();
  MaterialPtr ball = Glowing(BallColor, 0.15f);
};

// The set is created at the first call, not at program start, so no mesh or material is made
// before a template is first built.
const Look& L() {
  static Look look;
  return look;
}

// Adds a collider of type C already marked as a trigger, and returns it for the caller to shape. C
// can be any component with an isTrigger field.
template <class C>
C& Trigger(SceneObject& o) {
  C& c = o.AddComponent<C>();
  c.isTrigger = true;
  return c;
}

// A box trigger of the given size, its centre above the root.
void BoxTrigger(SceneObject& o, glm::vec3 size, float centerY) {
  // The size is the full extent, not the half. A centerY of half the height stands the box on the
  // root's level: 0.8 high around 0.4 reaches from 0 to 0.8.
  auto& c = Trigger<eng::BoxCollider>(o);
  c.size = size;
  c.center = {0, centerY, 0};
}

// The pick-ups' sphere trigger, its centre above the root.
void PickupTrigger(SceneObject& o, float centerY) {
  auto& c = Trigger<eng::SphereCollider>(o);
  c.radius = PickupRadius;
  c.center = {0, centerY, 0};
}

// A spinning disc standing on its rim (or lying flat); its first child holds the renderer
// whose material the coin group sets.
SceneObject& BuildCoinAs(eng::Scene& s, SceneObject* parent, const char* name, bool flat) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(name, parent);
  ItemSimple& item = root.AddComponent<ItemSimple>();
  item.FX = FxCoin;
  item.groupMaterial = k.groups;
  // Has to stay the first part created under the root, since the coin's colour is set on the first
  // child. Gold is what it starts with.
  SceneObject& disc = Part(s, root, "Disc", k.coin, k.gold, {0, 0.55f, 0}, glm::vec3(1.0f));
  if (!flat) {
    // A cylinder's axis points up, so a quarter turn about x lays it along the road and the coin
    // shows its face. At 150 degrees per second a full turn takes 2.4 s. The flat coin skips both
    // steps and lies still.
    disc.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    disc.AddComponent<rotator_axes>().angular = {0, 0, CoinSpin};
  }
  // Hung on the disc, not on the root, so that it stands and spins with it.
  Part(s, disc, "Rim", k.coinRim, k.gold, {0, 0, 0}, glm::vec3(1.0f));
  PickupTrigger(root, 0.55f);
  return root;
}
SceneObject& BuildCoin(eng::Scene& s, SceneObject* parent) {
  return BuildCoinAs(s, parent, Coin, false);
}

SceneObject& BuildJewel(eng::Scene& s, SceneObject* parent) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(Jewel, parent);
  ItemSimple& item = root.AddComponent<ItemSimple>();
  item.FX = FxJewel;
  // The coarse sphere (6 by 4) gives the facets. Stretched by 1.5 it is 0.45 from centre to tip
  // and spans 0.15 to 1.05 above the root.
  SceneObject& gem = Part(s, root, "Gem", k.gem, k.jewel, {0, 0.6f, 0}, {1.0f, 1.5f, 1.0f});
  gem.AddComponent<rotator_axes>().angular = {0, 90, 0};
  PickupTrigger(root, 0.6f);
  return root;
}

SceneObject& BuildBulletBox(eng::Scene& s, SceneObject* parent) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(BulletBox, parent);
  ItemSimple& item = root.AddComponent<ItemSimple>();
  // Set as the contact effect, as on the blocks, where the coin and the jewel fill FX.
  item.impactFx = FxBullet;
  Part(s, root, "Crate", k.box, k.crate, {0, 0.35f, 0}, glm::vec3(0.7f));
  // 0.04 wider than the crate, so it shows 0.02 on each side and their faces never coincide.
  Part(s, root, "Band", k.box, k.metal, {0, 0.35f, 0}, {0.74f, 0.14f, 0.74f});
  // The shells span 0.69 to 0.91, with their feet sunk 0.01 into the crate's top at 0.7.
  for (float x : {-0.12f, 0.0f, 0.12f})
    Part(s, root, "Shell", k.cylinder, k.gold, {x, 0.8f, 0}, {0.08f, 0.22f, 0.08f});
  BoxTrigger(root, {0.8f, 0.8f, 0.8f}, 0.4f);
  return root;
}

// A block: body, a darker top edge and a box trigger of the same footprint.
SceneObject& BuildBlock(eng::Scene& s, SceneObject* parent, const char* name, glm::vec3 size) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(name, parent);
  ItemSimple& item = root.AddComponent<ItemSimple>();
  item.impactFx = FxImpact;
  Part(s, root, "Body", k.box, k.block, {0, size.y * 0.5f, 0}, size);
  // Lies on the body, 0.05 in from each side. The trigger ends at size.y, so these upper 0.08 are
  // not part of the contact volume.
  Part(s, root, "Top", k.box, k.blockEdge, {0, size.y + 0.04f, 0},
       {size.x - 0.1f, 0.08f, size.z - 0.1f});
  BoxTrigger(root, size, size.y * 0.5f);
  return root;
}

SceneObject& BuildBarrel(eng::Scene& s, SceneObject* parent) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(BarrelRed, parent);
  ItemSimple& item = root.AddComponent<ItemSimple>();
  item.impactFx = FxImpact;
  Part(s, root, "Body", k.cylinder, k.barrel, {0, 0.55f, 0},
       {2 * BarrelRadius, 1.1f, 2 * BarrelRadius});
  // The hoops are 0.04 wider than the body so that they show around it.
  for (float y : {0.25f, 0.85f})
    Part(s, root, "Hoop", k.cylinder, k.metal, {0, y, 0},
         {2 * BarrelRadius + 0.04f, 0.06f, 2 * BarrelRadius + 0.04f});
  auto& c = Trigger<eng::CapsuleCollider>(root);
  c.radius = BarrelRadius;
  c.height = 1.1f;
  c.center = {0, 0.55f, 0};
  return root;
}

SceneObject& BuildSpikeStick(eng::Scene& s, SceneObject* parent) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(SpikeStick, parent);
  ItemHMover& item = root.AddComponent<ItemHMover>();
  // A template name, not an object; Register files the label under the same name.
  item.prefabDescFloor = FloorLabel;
  // The drawn parts hang on a child of their own, which the mover gets as stolb, while the trigger
  // stays on the root.
  SceneObject& post = s.CreateObject("Stolb", &root);
  Part(s, post, "Pole", k.cylinder, k.post, {0, 0.8f, 0}, {0.36f, 1.6f, 0.36f});
  // Six spikes, 60 degrees apart, in turn at heights 0.5 and 0.85. Spike 1 sits at x = 0.3 * sin
  // 60 = 0.26, z = 0.15, y = 0.85.
  for (int i = 0; i < 6; ++i) {
    float a = glm::radians(60.0f * float(i));
    SceneObject& spike = Part(s, post, "Spike", k.cone, k.metal,
                              {std::sin(a) * 0.3f, 0.5f + 0.35f * float(i % 2), std::cos(a) * 0.3f},
                              {0.16f, 0.34f, 0.16f});
    // The 90 tips the cone on its side and the second angle equals the one used for its position,
    // so it points away from the pole. It reaches from 0.13 to 0.47 off the axis, which hides its
    // base inside the pole of radius 0.18.
    spike.transform().localRotation = eng::EulerDegrees({90.0f, 60.0f * float(i), 0.0f});
  }
  Part(s, post, "Cap", k.sphere, k.barrel, {0, 1.7f, 0}, glm::vec3(0.3f));
  item.stolb = &post;
  BoxTrigger(root, {2 * SpikeHalf, 1.6f, 2 * SpikeHalf}, 0.8f);
  return root;
}

// The post that the laser and the walking ball share; only the lamp's material differs. Base, pole
// and lamp overlap (0 to 0.2, 0.1 to 1.4, 1.24 to 1.66), so no gap shows between them.
SceneObject& Post(eng::Scene& s, SceneObject& root, const char* name, const MaterialPtr& lamp) {
  const Look& k = L();
  SceneObject& p = s.CreateObject(name, &root);
  Part(s, p, "Base", k.cylinder, k.post, {0, 0.1f, 0}, {0.8f, 0.2f, 0.8f});
  Part(s, p, "Pole", k.cylinder, k.metal, {0, 0.75f, 0}, {0.5f, 1.3f, 0.5f});
  Part(s, p, "Lamp", k.sphere, lamp, {0, 1.45f, 0}, glm::vec3(0.42f));
  return p;
}

// One line of the laser's beam, from post to post at the beam's height.
void BeamLine(eng::Scene& s, SceneObject& beam, const char* name, const ItemLazer& item,
              Color color, float width, bool blended) {
  SceneObject& o = s.CreateObject(name, &beam);
  auto& line = o.AddComponent<eng::LineRenderer>();
  line.SetColor(color);
  line.width = width;
  line.blended = blended;
  auto& ends = o.AddComponent<TPortLine>();
  // The ends are read from the item here, so p1 and p2 must be set before this is called.
  ends.APoint = item.p1;
  ends.BPoint = item.p2;
  ends.YUp = BeamHeight;
}

SceneObject& BuildLazer(eng::Scene& s, SceneObject* parent) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(Lazer, parent);
  ItemLazer& item = root.AddComponent<ItemLazer>();
  // Both posts come first because the beam's lines need them. Neither gets a position here, and
  // this builder adds no trigger.
  item.p1 = &Post(s, root, "p1", k.beam);
  item.p2 = &Post(s, root, "p2", k.beam);
  // The beam keeps to the posts by itself: a bright core inside a faint glow.
  SceneObject& beam = s.CreateObject("Beam", &root);
  // The glow is wider than the core by 0.22, so it shows 0.11 on either side of it.
  BeamLine(s, beam, "Core", item, BeamCoreColor, BeamCoreWidth, false);
  BeamLine(s, beam, "Glow", item, BeamGlowColor, BeamGlowWidth, true);
  // Both lines hang under this one object, so the item can handle the beam as a whole.
  item.beam = &beam;
  return root;
}

SceneObject& BuildWalkBall(eng::Scene& s, SceneObject* parent) {
  const Look& k = L();
  SceneObject& root = s.CreateObject(WalkBall, parent);
  ItemWalkBall& item = root.AddComponent<ItemWalkBall>();
  item.p1 = &Post(s, root, "p1", k.ball);
  item.p2 = &Post(s, root, "p2", k.ball);
  SceneObject& ball = s.CreateObject("ball", &root);
  // The body is raised by its radius, so the ball's own origin is where it touches the ground. The
  // spin sits on the body, which leaves the rotation of the ball object given to the item alone.
  SceneObject& body = Part(s, ball, "Body", k.sphere, k.ball, {0, 0.5f, 0}, glm::vec3(1.0f));
  body.AddComponent<rotator_axes>().angular = {240, 0, 0};
  // A child of the body, so it rolls along and makes the spin visible; at 1.03 it stands 0.015 out
  // of the sphere.
  Part(s, body, "Stripe", k.cylinder, k.post, {0, 0, 0}, {1.03f, 0.18f, 1.03f});
  item.ball = &ball;
  return root;
}

SceneObject& BuildFloorLabel(eng::Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject(FloorLabel, parent);
  SceneObject& text = s.CreateObject("Text", &root);
  // Lying on the road, read from behind the cursor.
  text.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  auto& t = text.AddComponent<eng::TextMesh>();
  // Only the look is set; the label is built without any text.
  t.characterSize = 0.6f;
  t.color = {1.0f, 0.95f, 0.6f, 1};
  t.fog = false;
  return root;
}

// A one-shot burst that removes itself.
SceneObject& BuildBurst(eng::Scene& s, SceneObject* parent, const char* name,
                        std::vector<Color> colours, int count, float speed, float size,
                        float gravity) {
  SceneObject& root = s.CreateObject(name, parent);
  auto& ps = root.AddComponent<eng::ParticleSystem>();
  // Must stay off: a looping system would not come to its end, and the stop action below would not
  // remove the object.
  ps.looping = false;
  ps.duration = 0.6f;
  // No steady flow; the whole count leaves in the single burst at time 0.
  ps.rateOverTime = 0;
  ps.bursts = {{0.0f, count}};
  ps.shape = eng::ParticleShape::Sphere;
  ps.shapeRadius = 0.2f;
  // Speed and size are the upper ends of a range: the coin's 4.0 gives speeds from 2 to 4, its
  // 0.16 sizes from 0.096 to 0.16.
  ps.startSpeed = {speed * 0.5f, speed};
  ps.startSize = {size * 0.6f, size};
  ps.startLifetime = {0.35f, 0.6f};
  ps.startColorChoices = std::move(colours);
  ps.gravityModifier = gravity;
  ps.drag = 2.0f;
  ps.stopAction = eng::ParticleStopAction::Destroy;
  return root;
}

}  // namespace

void Register() {
  // The coin stands for the whole set, so a repeated call does nothing. A new template belongs in
  // this body, where it is registered along with the rest.
  if (eng::Templates::Has(Coin)) return;
  eng::Templates::Register(Coin, BuildCoin);
  // The lambdas fix the extra arguments, as a registered builder takes just the scene and the
  // parent.
  eng::Templates::Register(CoinFlat, [](eng::Scene& s, SceneObject* p) -> SceneObject& {
    return BuildCoinAs(s, p, CoinFlat, true);
  });
  eng::Templates::Register(Jewel, BuildJewel);
  eng::Templates::Register(BulletBox, BuildBulletBox);
  // Doubling the half sizes from the header gives 3 x 0.9 x 1, so the block and the level checks
  // keep to the same footprint.
  eng::Templates::Register(BoxLong, [](eng::Scene& s, SceneObject* p) -> SceneObject& {
    return BuildBlock(s, p, BoxLong, {2 * BoxLongHalfX, 0.9f, 2 * BoxLongHalfZ});
  });
  eng::Templates::Register(BoxSmall, [](eng::Scene& s, SceneObject* p) -> SceneObject& {
    return BuildBlock(s, p, BoxSmall, glm::vec3(2 * BoxSmallHalf));
  });
  eng::Templates::Register(BarrelRed, BuildBarrel);
  eng::Templates::Register(SpikeStick, BuildSpikeStick);
  eng::Templates::Register(Lazer, BuildLazer);
  eng::Templates::Register(WalkBall, BuildWalkBall);
  eng::Templates::Register(FloorLabel, BuildFloorLabel);
  eng::Templates::Register(FxCoin, [](eng::Scene& s, SceneObject* p) -> SceneObject& {
    return BuildBurst(s, p, FxCoin, {Gold, {1, 1, 0.8f, 1}}, 14, 4.0f, 0.16f, 0.6f);
  });
  eng::Templates::Register(FxJewel, [](eng::Scene& s, SceneObject* p) -> SceneObject& {
    return BuildBurst(s, p, FxJewel, {JewelColor, {1, 1, 1, 1}}, 20, 5.0f, 0.2f, 0.3f);
  });
  eng::Templates::Register(FxBullet, [](eng::Scene& s, SceneObject* p) -> SceneObject& {
    return BuildBurst(s, p, FxBullet, {Gold, CrateColor}, 10, 3.0f, 0.14f, 1.0f);
  });
  eng::Templates::Register(FxImpact, [](eng::Scene& s, SceneObject* p) -> SceneObject& {
    return BuildBurst(s, p, FxImpact,
                      {{1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.2f, 1}, {0.3f, 0.3f, 0.35f, 1}}, 26, 7.0f,
                      0.22f, 1.5f);
  });
}

void SetupFactory(ItemFactory& factory) {
  Register();
  // Replaces whatever list the factory held. Effects, floor label and flat coin are left out: they
  // are templates but not item kinds.
  factory.items = {
      {MAP_ITEM::COIN, Coin},
      {MAP_ITEM::JEWEL, Jewel},
      {MAP_ITEM::BULLET_BOX, BulletBox},
      {MAP_ITEM::BOX_LONG, BoxLong},
      {MAP_ITEM::BOX_SMALL, BoxSmall},
      {MAP_ITEM::BARREL_RED, BarrelRed},
      {MAP_ITEM::SPIKE_STICK, SpikeStick},
      {MAP_ITEM::LAZER_RED, Lazer},
      {MAP_ITEM::WALK_BALL_A, WalkBall},
  };
}

void SetupTopViewFactory(ItemFactory& factory) {
  // Has to come first, since it rewrites the list; the loop then swaps the coin's template in
  // place and leaves the other kinds as they are.
  SetupFactory(factory);
  for (auto& d : factory.items)
    if (d.type == MAP_ITEM::COIN) d.prefab = CoinFlat;
}

}  // namespace ItemTemplates
