/*
 * Checks the overlap test on hand-placed world shapes, then how colliders turn their local sizes
 * into such shapes. The first part runs a table through Overlaps in both orders; the second puts
 * three colliders under a moved, turned and scaled parent and reads GetWorldShape. No engine or
 * frame is needed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/scene.h"
#include "engine/physics/collider.h"

namespace {

using namespace eng;

// Each case places two shapes and says whether they must touch.
struct Case {
  const char* what;
  // Which fields count depends on the kind: a sphere uses a and radius, a capsule adds b as the
  // other end of its core line, and a box uses a as centre with half and axis.
  WorldShape s, t;
  bool overlap;
};

WorldShape Sphere(glm::vec3 c, float r) {
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  s.a = c;
  s.radius = r;
  return s;
}
WorldShape Capsule(glm::vec3 a, glm::vec3 b, float r) {
  WorldShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = r;
  return s;
}
WorldShape Box(glm::vec3 c, glm::vec3 half, float yawDeg = 0) {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.a = c;
  s.half = half;
  glm::quat q = glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0));
  // Turns each unit vector by the yaw, so the axes stay perpendicular and of length 1; half is
  // measured along them.
  for (int i = 0; i < 3; ++i) s.axis[i] = q * glm::vec3(i == 0, i == 1, i == 2);
  return s;
}

TEST(ShapeOverlap, Pairs) {
  // The numbers lie close to the limit. A box turned by 45° reaches 1.414 along x, so a sphere of
  // radius 0.25 at 1.6, reaching in to 1.35, touches it but not the unturned box, which ends at 1.
  // The capsule line passes the box edge at 0.141, between the radii 0.1 and 0.2.
  const Case cases[] = {
      {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({1.9f, 0, 0}, 1), true},
      {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.1f, 0, 0}, 1), false},
      {"sphere by capsule side", Sphere({1.4f, 0, 0}, 0.5f), Capsule({0, -1, 0}, {0, 1, 0}, 1),
       true},
      {"sphere beyond capsule cap", Sphere({0, 2.6f, 0}, 0.5f), Capsule({0, -1, 0}, {0, 1, 0}, 1),
       false},
      {"crossed capsules", Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
       Capsule({0, 0.5f, -2}, {0, 0.5f, 2}, 0.3f), true},
      {"parallel capsules apart", Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
       Capsule({-2, 0.7f, 0}, {2, 0.7f, 0}, 0.3f), false},
      {"sphere near box face", Sphere({1.4f, 0, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), true},
      // Near the corner: inside the bounding box of box+radius, but not within radius of it.
      {"sphere off box corner", Sphere({1.4f, 1.4f, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), false},
      {"sphere by turned box corner", Sphere({1.6f, 0, 0}, 0.25f), Box({0, 0, 0}, {1, 1, 1}, 45),
       true},
      {"sphere by unturned box", Sphere({1.6f, 0, 0}, 0.25f), Box({0, 0, 0}, {1, 1, 1}), false},
      {"boxes overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({1.9f, 0, 0}, {1, 1, 1}), true},
      // Axis-aligned bounds overlap, the turned box does not reach: separated on an edge axis.
      {"turned box clear of box", Box({0, 0, 0}, {1, 1, 1}), Box({2.2f, 0, 2.2f}, {1, 1, 1}, 45),
       false},
      {"turned box reaching box", Box({0, 0, 0}, {1, 1, 1}), Box({2.3f, 0, 0}, {1, 1, 1}, 45),
       true},
      {"capsule through box", Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f),
       Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
      {"capsule past box corner", Capsule({0, 0, 1.2f}, {1.2f, 0, 0}, 0.1f),
       Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
      {"capsule grazing box corner", Capsule({0, 0, 1.2f}, {1.2f, 0, 0}, 0.2f),
       Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlaps(c.s, c.t), c.overlap) << c.what;
    // The answer must not depend on which shape comes first, also for pairs of different kinds.
    EXPECT_EQ(Overlaps(c.t, c.s), c.overlap) << c.what << " (swapped)";
  }
}

TEST(ColliderShape, FollowsTheHierarchy) {
  Scene scene("shapes");
  SceneObject& parent = scene.CreateObject("parent");
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().localScale = {2, 2, 2};
  parent.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  SceneObject& child = scene.CreateObject("child", &parent);
  child.transform().localPosition = {0, 0, 1};

  auto& sphere = child.AddComponent<SphereCollider>();
  sphere.radius = 0.5f;
  sphere.center = {0, 1, 0};
  WorldShape s = sphere.GetWorldShape();
  // Local +z turns into world +x under the 90° yaw, scaled by 2.
  EXPECT_NEAR(s.a.x, 12, 1e-4);
  EXPECT_NEAR(s.a.y, 2, 1e-4);
  EXPECT_NEAR(s.a.z, 0, 1e-4);
  EXPECT_NEAR(s.radius, 1, 1e-5);

  auto& box = child.AddComponent<BoxCollider>();
  // The size is the full edge length, so half is size / 2 times the scale of 2: 1 gives 1 and 4
  // gives 4.
  box.size = {1, 2, 4};
  WorldShape b = box.GetWorldShape();
  EXPECT_NEAR(b.half.x, 1, 1e-5);
  EXPECT_NEAR(b.half.z, 4, 1e-5);
  EXPECT_NEAR(std::abs(b.axis[2].x), 1, 1e-5);  // the box's long axis lies along world x

  auto& cap = child.AddComponent<CapsuleCollider>();
  cap.direction = CapsuleCollider::Z;
  cap.radius = 0.25f;
  // The height includes both caps: 4 in the world, less two radii of 0.5, leaves a core line of 3,
  // lying along world x after the yaw.
  cap.height = 2;
  WorldShape c = cap.GetWorldShape();
  EXPECT_NEAR(c.radius, 0.5f, 1e-5);
  EXPECT_NEAR(glm::length(c.b - c.a), 2 * (2 - 0.5f), 1e-4);
  EXPECT_NEAR(std::abs(c.b.x - c.a.x), 3, 1e-4);
}

}  // namespace
