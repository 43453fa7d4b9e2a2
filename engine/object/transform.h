#pragma once
// Local position, rotation and scale with parent and children; world values derived.
// The world matrix is kept between calls and built again only once the local values or the
// parent's world matrix changed (or the parent did): the local values are plain fields, so
// a change to them is seen by comparing them with those the matrix was built from.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace eng {

class SceneObject;

class Transform {
public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  SceneObject& sceneObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  // Keeps the local values when worldPositionStays is false, the world pose otherwise.
  void SetParent(Transform* parent, bool worldPositionStays = false);

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const { return World(); }
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 lossyScale() const;
  // Euler angles in degrees, in the engine's one convention (engine/object/euler.h).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  // Turns by Euler angles in local space, after the present rotation.
  void Rotate(const glm::vec3& eulerDegrees);

private:
  friend class Scene;  // lets a destroyed tree's children go all at once
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  struct WorldCache {
    Pose local;                // what the matrix was built from
    uint64_t parentStamp = 0;  // the parent's stamp then (0: no parent)
    uint64_t stamp = 0;        // unique to each build; 0: none yet, or stale
    glm::mat4 world{1.0f};
  };
  const glm::mat4& World() const;
  bool CacheFresh(uint64_t parentStamp) const;
  void Detach();
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldCache cache_;
};

}  // namespace eng
