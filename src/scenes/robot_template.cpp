/*
 * Assembles a robot out of scaled primitive meshes and finds its moving parts again later. Build
 * makes plain joint objects (wheel, body, head, arms) and hangs the visible parts under them, so
 * turning a joint swings its parts about the joint's origin. RobotParts::Find looks the joints up
 * by path, so the names and nesting made in Build must match the path constants in the header.
 */
#include "src/scenes/robot_template.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "src/scenes/template_parts.h"

namespace RobotTemplate {
namespace {

using eng::Material;
using eng::MaterialPtr;
using eng::Mesh;
using eng::MeshPtr;
using TemplateParts::Part;

struct Look {
  MaterialPtr body = Material::Lit(BodyColor);
  MaterialPtr head = Material::Lit(HeadColor);
  MaterialPtr visor = Material::Lit(VisorColor);
  // The lambda runs while the struct is initialised, so the glow is set before the material is
  // stored.
  MaterialPtr eye = [] {
    auto m = Material::Unlit(EyeColor);
    m->emissive = {0.2f, 0.4f, 0.4f, 1};
    return m;
  }();
  MaterialPtr wheel = Material::Lit(WheelColor);
  MaterialPtr hub = Material::Lit(HubColor);
  MeshPtr box = Mesh::Box();
  MeshPtr sphere = Mesh::Sphere(0.5f, 14, 8);
  MeshPtr capsule = Mesh::Capsule(0.5f, 2.0f, 12);
  MeshPtr cylinder = Mesh::Cylinder(0.5f, 1.0f, 18);
};

// Shared by every robot, so all robots change together and meshes upload once.
const Look& SharedLook() {
  // Made on the first call, not at program start, and kept for later builds.
  static Look look;
  return look;
}

}  // namespace

eng::SceneObject& Build(eng::Scene& scene, eng::SceneObject* parent) {
  const Look& k = SharedLook();
  eng::SceneObject& root = scene.CreateObject(Name, parent);

  // The wheel turns about x; the tyre is a cylinder laid on its side, the hub a smaller one.
  eng::SceneObject& wheel = scene.CreateObject(Wheel, &root);
  // Lifts the axle by one radius, so the tyre's lowest point sits at the root's y = 0.
  wheel.transform().localPosition = {0, WheelRadius, 0};
  Part(scene, wheel, "Tyre", k.cylinder, k.wheel, {0, 0, 0},
       {2 * WheelRadius, WheelWidth, 2 * WheelRadius}, {0, 0, 90});
  // 0.04 wider than the tyre, so the hub shows 0.02 beyond it on each side.
  Part(scene, wheel, "Hub", k.cylinder, k.hub, {0, 0, 0},
       {WheelRadius, WheelWidth + 0.04f, WheelRadius}, {0, 0, 90});

  // The fork holds the wheel's axle on both sides and carries the body.
  for (int side : {-1, 1})
    Part(scene, root, "Fork", k.box, k.hub,
         {side * (WheelWidth * 0.5f + 0.05f), WheelRadius + 0.2f, 0}, {0.05f, 0.5f, 0.12f});

  // The pivot is just above the wheel, at 2 * 0.38 + 0.05 = 0.81, so the body leans from its base.
  // Head and arms are its children and follow every bob and lean.
  eng::SceneObject& body = scene.CreateObject(Body, &root);
  body.transform().localPosition = {0, 2 * WheelRadius + 0.05f, 0};
  Part(scene, body, "Shell", k.capsule, k.body, {0, BodyHeight * 0.5f, 0},
       {0.62f, BodyHeight * 0.5f, 0.5f});
  Part(scene, body, "Belly", k.box, k.head, {0, BodyHeight * 0.45f, -0.24f}, {0.34f, 0.3f, 0.06f});

  eng::SceneObject& head = scene.CreateObject("Head", &body);
  head.transform().localPosition = {0, BodyHeight + HeadSize * 0.5f + 0.02f, 0};
  Part(scene, head, "Helmet", k.box, k.head, {0, 0, 0}, {HeadSize * 1.15f, HeadSize, HeadSize});
  // The face looks along -z, towards a camera in front of the robot.
  Part(scene, head, "Visor", k.box, k.visor, {0, 0, -HeadSize * 0.5f},
       {HeadSize * 0.95f, HeadSize * 0.5f, 0.04f});
  // The visor's front is at z = -0.27 and the eye's centre at -0.28, so the flattened spheres
  // stand out from it.
  Part(scene, head, "EyeL", k.sphere, k.eye, {-0.11f, 0.02f, -HeadSize * 0.5f - 0.03f},
       {0.1f, 0.1f, 0.05f});
  Part(scene, head, "EyeR", k.sphere, k.eye, {0.11f, 0.02f, -HeadSize * 0.5f - 0.03f},
       {0.1f, 0.1f, 0.05f});
  Part(scene, head, "Antenna", k.cylinder, k.hub, {0, HeadSize * 0.5f + 0.12f, 0},
       {0.03f, 0.24f, 0.03f});
  Part(scene, head, "AntennaTip", k.sphere, k.eye, {0, HeadSize * 0.5f + 0.26f, 0},
       {0.09f, 0.09f, 0.09f});

  // Arms pivot at the shoulder; the capsule hangs below the pivot.
  for (int side : {-1, 1}) {
    // Side -1 is the left arm, at negative x. The bare name under the body gives the path
    // "Body/ArmL".
    eng::SceneObject& arm = scene.CreateObject(side < 0 ? "ArmL" : "ArmR", &body);
    arm.transform().localPosition = {side * 0.29f, BodyHeight * 0.74f, 0};
    Part(scene, arm, "Upper", k.capsule, k.body, {0, -0.2f, 0}, {0.14f, 0.22f, 0.14f});
    Part(scene, arm, "Hand", k.sphere, k.head, {0, -0.46f, 0}, {0.18f, 0.18f, 0.18f});
  }
  return root;
}

// Repeated calls are harmless: a name already registered is left as it is.
void Register() {
  if (!eng::Templates::Has(Name))
    eng::Templates::Register(Name,
                             [](eng::Scene& s, eng::SceneObject* parent) -> eng::SceneObject& {
                               return Build(s, parent);
                             });
}

}  // namespace RobotTemplate

// The pointers are raw and must not be used after the robot is destroyed. Check complete() before
// posing, as RobotDance::Pose does.
RobotParts RobotParts::Find(eng::SceneObject& root) {
  RobotParts p;
  p.root = &root;
  p.wheel = root.FindChild(RobotTemplate::Wheel);
  p.body = root.FindChild(RobotTemplate::Body);
  p.head = root.FindChild(RobotTemplate::Head);
  p.armLeft = root.FindChild(RobotTemplate::ArmLeft);
  p.armRight = root.FindChild(RobotTemplate::ArmRight);
  return p;
}
