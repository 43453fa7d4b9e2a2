#pragma once
// A scene owns its objects. Components are kept in one list in the order they were added,
// which is the order of the per-frame calls. Destroy is deferred to the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/scene_object.h"

namespace eng {

class Scene {
public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Marks the object (and its children) or component for destruction at the end of the frame.
  void Destroy(SceneObject& obj);
  void Destroy(Component& c);
  void DestroyImmediate(SceneObject& obj);
  void DestroyImmediate(Component& c);
  void DontDestroyOnLoad(SceneObject& obj);

  // First active-and-enabled component of a kind, in creation order.
  template <class T>
  T* FindFirst() const {
    for (const auto& [c, t] : Candidates<T>())
      if (!c->destroyPending_ && c->isActiveAndEnabled()) return static_cast<T*>(t);
    return nullptr;
  }
  // Like FindFirst, also on inactive objects.
  template <class T>
  T* FindFirstIncludingInactive() const {
    for (const auto& [c, t] : Candidates<T>())
      if (!c->destroyPending_) return static_cast<T*>(t);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    out.reserve(Candidates<T>().size());
    for (const auto& [c, t] : Candidates<T>())
      if (!c->destroyPending_ && c->isActiveAndEnabled()) out.push_back(static_cast<T*>(t));
    return out;
  }
  SceneObject* Find(const std::string& name) const;
  std::vector<SceneObject*> RootObjects() const;
  size_t objectCount() const { return objects_.size(); }

  // Frame phases, called by the engine.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void ForEachActive(const std::function<void(Component&)>& fn);
  void FlushDestroys();
  // Scene teardown: OnDisable/OnDestroy for everything, persistent objects handed out.
  std::vector<std::unique_ptr<SceneObject>> Unload();
  void Adopt(std::unique_ptr<SceneObject> obj);

  // Called by SceneObject.
  // Awake when first active, OnEnable, and Start queued; and the way back.
  void ComponentActivated(Component& c);
  void ComponentDeactivated(Component& c);
  void Register(Component& c);

private:
  // The components of one kind (as the component and as the kind), in creation order.
  // A list is made when its kind is first asked for, then kept up to date as components
  // come and go, so a frame neither tests every component's type nor casts.
  using CandidateList = std::vector<std::pair<Component*, void*>>;
  struct KindList {
    void* (*as)(Component&) = nullptr;  // null: nobody asked for this kind yet
    CandidateList items;
  };
  template <class T>
  const CandidateList& Candidates() const {
    uint32_t kind = KindId<T>();
    if (kind >= kinds_.size()) kinds_.resize(kind + 1);
    KindList& list = kinds_[kind];
    if (!list.as) {
      list.as = [](Component& c) -> void* { return c.As<T>(); };
      for (Component* c : components_)
        if (c)
          if (void* t = list.as(*c)) list.items.emplace_back(c, t);
    }
    return list.items;
  }
  void List(Component& c);
  void Unlist(Component& c);
  void RunPhase(std::vector<Component*>& list, bool KindTable::*has, const char* phase,
                void (Component::*call)());

  void DestroyNow(SceneObject& obj);
  // Children first; `parentGoesToo`: the parent is destroyed in the same call.
  void DestroyTree(SceneObject& obj, bool parentGoesToo);
  void DestroyNow(Component& c);
  void MarkDestroy(SceneObject& obj);
  void Compact();

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  // The components of the Update and the LateUpdate phase, in the same order: those whose
  // class has the call, as far as is known.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> pendingStart_;
  // An object or a component, with what it is.
  struct PendingDestroy {
    ObjectRef ref;
    bool isObject;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  // Objects destroyed during the frame; freed at its end so a running call never loses `this`.
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  bool needsCompact_ = false;
  // By KindId; only the kinds asked for have lists.
  mutable std::vector<KindList> kinds_;
};

}  // namespace eng
