#pragma once
// A named object of a scene: tag, active flag, transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace eng {

class Scene;

class SceneObject : public Object {
public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return active_; }
  // Active, and so is every object above it (kept up to date as flags and parents change).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool destroyPending() const { return destroyPending_; }

  // Awake runs at once when the object is active in the hierarchy (else when it first is).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = c->As<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Child lookup by name, direct children only ("a/b" walks down).
  SceneObject* FindChild(const std::string& path) const;

private:
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  // Takes activeInHierarchy from the parent again, down the tree as far as it changes.
  // `notify`: components are activated or deactivated where it flips (SetActive); a new
  // parent changes it without their callbacks, as it always has.
  void RefreshActive(bool notify);
  void Reflag(bool notify, std::vector<SceneObject*>& flipped);

  Scene* scene_;
  // Place in the scene's object list (kept by the scene).
  size_t slot_ = 0;
  Transform transform_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool dontDestroyOnLoad_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (auto* t = c->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (const auto& c : components_)
    if (auto* t = c->As<T>()) out.push_back(t);
  for (Transform* ch : transform_.children()) {
    auto sub = ch->sceneObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

}  // namespace eng
