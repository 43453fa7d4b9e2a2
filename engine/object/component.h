#pragma once
// A behaviour attached to a scene object. The engine calls the virtuals below; an error
// thrown from one of them is caught at that call and logged.
#include <cstddef>
#include <type_traits>

#include "engine/object/kind.h"
#include "engine/object/object.h"

namespace eng {

class SceneObject;
class Transform;
class Collider;
class Scene;

class Component : public Object {
public:
  Component() = default;
  ~Component() override = default;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && ownerActive_; }

  // This component as a T (a class of component or an interface), or nullptr: what a
  // dynamic_cast answers, with the cast made once per class of component and T.
  template <class T>
  T* As() {
    if (!Kinds().Is(KindId<T>(), [this] { return dynamic_cast<T*>(this) != nullptr; }))
      return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(this);
    else
      return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions tell the class's table that the class has none, and the frame passes
  // its components by from then on: an override never calls them.
  virtual void Update() { Kinds().hasUpdate = false; }
  virtual void LateUpdate() { Kinds().hasLateUpdate = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationPause(bool) {}

private:
  friend class SceneObject;
  friend class Scene;
  static constexpr size_t Unlisted = size_t(-1);
  // Looked up once the object is whole (when attached): a constructor sees a base's type.
  KindTable& Kinds() const {
    if (!kinds_) kinds_ = &KindTable::Of(typeid(*this));
    return *kinds_;
  }

  SceneObject* owner_ = nullptr;
  mutable KindTable* kinds_ = nullptr;
  // Place in the scene's component list, or Unlisted.
  size_t slot_ = Unlisted;
  bool enabled_ = true;
  // The owner's activeInHierarchy, copied here when it changes: the frame asks every
  // component, and this way it reads the component alone.
  bool ownerActive_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  bool destroyPending_ = false;
};

}  // namespace eng
