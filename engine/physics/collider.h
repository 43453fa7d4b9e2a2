#pragma once
// Contact volumes. A collider has a centre in its object's local space and a trigger flag;
// its tag is its scene object's tag. Shapes follow the transform hierarchy (position,
// rotation and scale), so a box under a rotated parent is an oriented box.
#include <string>

#include "engine/object/component.h"
#include "engine/object/scene_object.h"
#include "engine/physics/shapes.h"

namespace eng {

class Collider : public Component {
public:
  glm::vec3 center{0.0f};
  bool isTrigger = false;

  const std::string& tag() const { return sceneObject().tag; }
  bool CompareTag(const std::string& t) const { return sceneObject().tag == t; }
  virtual WorldShape GetWorldShape() const = 0;
};

class SphereCollider : public Collider {
public:
  float radius = 0.5f;
  // The largest axis of the world scale scales the radius, so the sphere stays a sphere.
  WorldShape GetWorldShape() const override;
};

class BoxCollider : public Collider {
public:
  glm::vec3 size{1.0f};
  WorldShape GetWorldShape() const override;
};

class CapsuleCollider : public Collider {
public:
  enum Axis { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = Y;
  WorldShape GetWorldShape() const override;
};

}  // namespace eng
