/*
 * Derives world values from local ones by walking up the parent chain. World() brings the parent's
 * matrix up to date, then rebuilds its own if the local pose or the parent's stamp differs from
 * those it was built from. Rotation and lossyScale multiply up the chain without that matrix.
 * SetParent and the destructor keep both ends of the parent link in step and have the affected
 * owner recompute its active state.
 */
#include "engine/object/transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/object/euler.h"
#include "engine/object/scene_object.h"

namespace eng {
namespace {

// Stamps are never reused, so a child built against one parent's matrix can tell it from
// any later one, its new parent's included.
uint64_t NextStamp() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

// Children still linked here become roots and keep their local values. Their cached matrices go
// stale by themselves: a root expects parent stamp 0, which no build under a parent records.
Transform::~Transform() {
  Detach();
  for (Transform* c : children_) {
    c->parent_ = nullptr;
    c->owner_->RefreshActive(false);
  }
}

void Transform::Detach() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Read before the relink, while the old parent still defines the world pose.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  Detach();
  parent_ = parent;
  cache_.stamp = 0;
  if (parent_) parent_->children_.push_back(this);
  owner_->RefreshActive(false);
  // Scale is not compensated: a root moved under a parent of scale 2 keeps its place but doubles
  // in size.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
  }
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

bool Transform::CacheFresh(uint64_t parentStamp) const {
  // Compared bit for bit, so that any change at all is seen (and a NaN equals itself).
  return cache_.stamp != 0 && cache_.parentStamp == parentStamp &&
         std::memcmp(&cache_.local.position, &localPosition, sizeof localPosition) == 0 &&
         std::memcmp(&cache_.local.rotation, &localRotation, sizeof localRotation) == 0 &&
         std::memcmp(&cache_.local.scale, &localScale, sizeof localScale) == 0;
}

const glm::mat4& Transform::World() const {
  // Must run before the stamp is read, since it may rebuild the parent. If that moves the parent's
  // stamp from 5 to 9, a child built against 5 rebuilds too, and so on down.
  const glm::mat4* parentWorld = parent_ ? &parent_->World() : nullptr;
  uint64_t parentStamp = parent_ ? parent_->cache_.stamp : 0;
  if (!CacheFresh(parentStamp)) {
    cache_.local = {localPosition, localRotation, localScale};
    cache_.parentStamp = parentStamp;
    cache_.world = parentWorld ? *parentWorld * LocalMatrix() : LocalMatrix();
    cache_.stamp = NextStamp();
  }
  return cache_.world;
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->World() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  // World is parent times local, so the parent's turn is undone on the left: 120 degrees wanted
  // under a parent at 90, about the same axis, leaves 30.
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::localEulerAngles() const { return ToEulerDegrees(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation = EulerDegrees(degrees);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(World() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(World()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction to normalise, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  // Our forward is +z, which is the left-handed look-at convention.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  localRotation = localRotation * EulerDegrees(eulerDegrees);
}

}  // namespace eng
