/*
 * Owns scene objects and takes their components through activation, per-frame calls and teardown.
 * Activation runs Awake and OnEnable at once but queues Start, and the update phases skip
 * components that have not started. Destroy marks and queues; FlushDestroys tears down later.
 * Torn-down objects wait in graveyards and their places in the main lists are set to null, so a
 * loop under way keeps valid pointers and indices until Compact closes the gaps and the graveyards
 * are emptied.
 */
#include "engine/object/scene.h"

#include <algorithm>

#include "engine/log/safe_call.h"

namespace eng {
namespace {

// Called only when a callback throws. For an Update on an object named Door it gives
// "Engine.Update 'Door'", to which SafeCall adds "> " and the error text.
std::string What(const char* phase, const Component& c) {
  return std::string("Engine.") + phase + " '" + c.sceneObject().name + "'";
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Objects still here are torn down without callbacks; Unload ran them already.
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  graveyardComponents_.clear();
  graveyardObjects_.clear();
  // Parent links are cut while everything in objects_ is still in memory, before the first of them
  // is freed.
  for (auto& o : objects_)
    if (o) o->transform().SetParent(nullptr);
  objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  // The slot lets DestroyTree find the owning pointer without a search; Compact renumbers it.
  o.slot_ = objects_.size() - 1;
  if (parent) o.transform().SetParent(&parent->transform());
  return o;
}

void Scene::Register(Component& c) { List(c); }

void Scene::List(Component& c) {
  c.slot_ = components_.size();
  components_.push_back(&c);
  // True until the base Update has run once for this class, so later components of a class without
  // an Update are not listed at all.
  if (c.Kinds().hasUpdate) updaters_.push_back(&c);
  if (c.Kinds().hasLateUpdate) lateUpdaters_.push_back(&c);
  for (KindList& list : kinds_)
    if (list.as)
      if (void* t = list.as(c)) list.items.emplace_back(&c, t);
}

void Scene::Unlist(Component& c) {
  if (c.slot_ == Component::Unlisted) return;
  // Set to null, not erased: the other slots stay right and a ForEachActive in progress does not
  // skip anyone.
  components_[c.slot_] = nullptr;
  c.slot_ = Component::Unlisted;
  // The kind lists drop it when the scene is compacted, before it is freed.
  needsCompact_ = true;
}

void Scene::ComponentActivated(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so a SetEnabled made inside Awake already reaches the scene. If Awake
    // turns the component off and on again, the nested call runs OnEnable and the flag below stops
    // a second one.
    c.awoken_ = true;
    SafeCall([&] { return What("Awake", c); }, [&] { c.Awake(); });
    // Awake may have disabled or destroyed it.
    if (!c.isActiveAndEnabled() || c.destroyPending_) return;
  }
  if (!c.onEnableCalled_) {
    c.onEnableCalled_ = true;
    SafeCall([&] { return What("OnEnable", c); }, [&] { c.OnEnable(); });
  }
  // One component can be queued twice, by being switched off and on before its Start; RunStarts
  // skips the second entry because started_ is set by then.
  if (!c.started_) pendingStart_.push_back(&c);
}

void Scene::ComponentDeactivated(Component& c) {
  // OnDisable runs only to match an earlier OnEnable.
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  SafeCall([&] { return What("OnDisable", c); }, [&] { c.OnDisable(); });
}

void Scene::RunStarts() {
  // Components created by a Start get theirs in the next frame.
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    if (!c->IsAlive() || c->started_ || c->destroyPending_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it is activated
    // Set before the call, so a Start that throws is not tried again.
    c->started_ = true;
    SafeCall([&] { return What("Start", *c); }, [&] { c->Start(); });
  }
}

void Scene::RunUpdates() {
  RunPhase(updaters_, &KindTable::hasUpdate, "Update", &Component::Update);
}

void Scene::RunLateUpdates() {
  RunPhase(lateUpdaters_, &KindTable::hasLateUpdate, "LateUpdate", &Component::LateUpdate);
}

void Scene::RunPhase(std::vector<Component*>& list, bool KindTable::*has, const char* phase,
                     void (Component::*call)()) {
  // Components added by a call wait for the next frame; they stay behind the kept ones.
  const size_t n = list.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!(c->Kinds().*has)) continue;  // its class has no such call: dropped for good
    // Kept entries move forward in place; kept never passes i, so no unread entry is overwritten.
    // With three entries, the second dropped and one added by a call at index 3, the erase removes
    // index 2 and the new one closes up behind the two kept.
    list[kept++] = c;
    // Skipped but still listed, as it may start or be enabled later.
    if (!c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    SafeCall([&] { return What(phase, *c); }, [&] { (c->*call)(); });
  }
  list.erase(list.begin() + std::ptrdiff_t(kept), list.begin() + std::ptrdiff_t(n));
}

void Scene::ForEachActive(const std::function<void(Component&)>& fn) {
  // Components added by fn lie past n and are not visited in this pass.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    fn(*c);
  }
}

// Inactive objects are found too; among equal names the earliest in objects_ wins.
SceneObject* Scene::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (o && !o->destroyPending_ && o->name == name) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyPending_ && !o->transform().parent()) out.push_back(o.get());
  return out;
}

void Scene::MarkDestroy(SceneObject& obj) {
  obj.destroyPending_ = true;
  // The flag is set on the whole tree, so the phases skip its components at once although their
  // callbacks run only at teardown.
  for (auto& c : obj.components_) c->destroyPending_ = true;
  for (Transform* t : obj.transform().children()) MarkDestroy(t->sceneObject());
}

void Scene::Destroy(SceneObject& obj) {
  if (obj.destroyPending_ || !obj.IsAlive()) return;
  // Disabled now so it takes no further part in the frame; freed at the frame's end.
  pendingDestroy_.push_back({ObjectRef(&obj), true});
  MarkDestroy(obj);
}

void Scene::Destroy(Component& c) {
  if (c.destroyPending_ || !c.IsAlive()) return;
  c.destroyPending_ = true;
  pendingDestroy_.push_back({ObjectRef(&c), false});
}

void Scene::DestroyImmediate(SceneObject& obj) {
  if (obj.IsAlive()) DestroyNow(obj);
}

void Scene::DestroyImmediate(Component& c) {
  if (c.IsAlive()) DestroyNow(c);
}

void Scene::DestroyNow(Component& c) {
  bool wasEnabled = c.onEnableCalled_;
  // Set before the callbacks, so a Destroy or SetEnabled on this component from inside them does
  // nothing further.
  c.destroyPending_ = true;
  if (wasEnabled) {
    c.onEnableCalled_ = false;
    SafeCall([&] { return What("OnDisable", c); }, [&] { c.OnDisable(); });
  }
  if (c.awoken_) SafeCall([&] { return What("OnDestroy", c); }, [&] { c.OnDestroy(); });
  c.Kill();
  Unlist(c);
  auto& own = c.owner_->components_;
  for (auto jt = own.begin(); jt != own.end(); ++jt) {
    if (jt->get() == &c) {
      // Moved, not freed: a phase or batch that still holds the pointer can test its flags until
      // the graveyard is cleared.
      graveyardComponents_.push_back(std::move(*jt));
      own.erase(jt);
      break;
    }
  }
}

void Scene::DestroyNow(SceneObject& obj) { DestroyTree(obj, false); }

void Scene::DestroyTree(SceneObject& obj, bool parentGoesToo) {
  obj.destroyPending_ = true;
  // A copy, because callbacks below may attach or detach children.
  std::vector<Transform*> kids = obj.transform().children();
  for (Transform* k : kids)
    if (k->sceneObject().IsAlive()) DestroyTree(k->sceneObject(), true);
  // The children let go of this one all at once: one by one, each would search the list.
  std::vector<Transform*> left;
  left.swap(obj.transform().children_);
  for (Transform* k : left) {
    k->parent_ = nullptr;
    // One made during the teardown lives on, at the root.
    if (k->sceneObject().IsAlive()) k->sceneObject().RefreshActive(false);
  }
  // Every OnDisable of the object runs before its first OnDestroy, so components see their
  // siblings not yet destroyed while they switch off.
  for (auto& c : obj.components_) {
    c->destroyPending_ = true;
    if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      SafeCall([&] { return What("OnDisable", *c); }, [&] { c->OnDisable(); });
    }
  }
  for (auto& c : obj.components_) {
    if (c->awoken_) SafeCall([&] { return What("OnDestroy", *c); }, [&] { c->OnDestroy(); });
    c->Kill();
    Unlist(*c);
  }
  obj.Kill();
  // Under a parent that is being destroyed, the parent lets go (above).
  if (!parentGoesToo) obj.transform().SetParent(nullptr);
  needsCompact_ = true;
  // Fails when this scene no longer holds the object at that slot, for instance after it has
  // already gone to the graveyard.
  if (obj.slot_ < objects_.size() && objects_[obj.slot_].get() == &obj)
    graveyardObjects_.push_back(std::move(objects_[obj.slot_]));
}

void Scene::FlushDestroys() {
  // OnDestroy handlers may destroy more; keep going until the queue is empty.
  while (!pendingDestroy_.empty()) {
    std::vector<PendingDestroy> batch;
    batch.swap(pendingDestroy_);
    for (auto& [ref, isObject] : batch) {
      Object* o = ref.Get();
      // Already gone: a child queued before its parent, or a component queued before its object,
      // may have died with an earlier entry.
      if (!o) continue;
      // The flag picks the type to cast back to, since the queue holds plain Object references.
      if (isObject)
        DestroyNow(static_cast<SceneObject&>(*o));
      else
        DestroyNow(static_cast<Component&>(*o));
    }
  }
  // Compacted while the destroyed are still in memory: the lists test each one's place.
  if (needsCompact_) Compact();
  graveyardComponents_.clear();
  graveyardObjects_.clear();
}

void Scene::Compact() {
  needsCompact_ = false;
  auto unlisted = [](Component* c) { return c->slot_ == Component::Unlisted; };
  std::erase(components_, nullptr);
  // With [A, null, C], C moves from slot 2 to slot 1.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  for (KindList& list : kinds_)
    std::erase_if(list.items, [&](const auto& entry) { return unlisted(entry.first); });
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  std::erase_if(pendingStart_, unlisted);
  std::erase_if(updaters_, unlisted);
  std::erase_if(lateUpdaters_, unlisted);
}

void Scene::DontDestroyOnLoad(SceneObject& obj) {
  // Made a root because Unload looks for the flag on root objects only.
  obj.transform().SetParent(nullptr, true);
  obj.dontDestroyOnLoad_ = true;
}

std::vector<std::unique_ptr<SceneObject>> Scene::Unload() {
  // Pending destroys go first, so an object already marked is not carried over.
  FlushDestroys();
  std::vector<std::unique_ptr<SceneObject>> keep;
  // Persistent trees are handed out whole, children included.
  std::vector<SceneObject*> keepRoots;
  for (SceneObject* r : RootObjects())
    if (r->dontDestroyOnLoad_) keepRoots.push_back(r);
  std::vector<SceneObject*> keepAll;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    keepAll.push_back(&o);
    for (Transform* t : o.transform().children()) collect(t->sceneObject());
  };
  for (SceneObject* r : keepRoots) collect(*r);
  // Sorted by address for the binary search below.
  std::sort(keepAll.begin(), keepAll.end());
  for (auto& slot : objects_) {
    if (slot && std::binary_search(keepAll.begin(), keepAll.end(), slot.get())) {
      // Unlisted here so that Compact drops the component from this scene's phase, start and kind
      // lists; Adopt lists it in the next scene.
      for (auto& c : slot->components_) Unlist(*c);
      keep.push_back(std::move(slot));
    }
  }
  // Kept objects have left objects_ by now, so these roots are the rest. An OnDestroy may already
  // have taken a later one, hence the test.
  for (SceneObject* r : RootObjects())
    if (r->IsAlive()) DestroyNow(*r);
  // Drops requests made by callbacks during the teardown.
  pendingDestroy_.clear();
  Compact();
  graveyardComponents_.clear();
  graveyardObjects_.clear();
  return keep;
}

// Takes one object from Unload at a time, and its children must be adopted too. Awake and OnEnable
// do not run again; a component that had not started is queued afresh, as its old queue entry
// stayed behind.
void Scene::Adopt(std::unique_ptr<SceneObject> obj) {
  obj->scene_ = this;
  for (auto& c : obj->components_) {
    List(*c);
    if (c->isActiveAndEnabled() && !c->started_) pendingStart_.push_back(c.get());
  }
  obj->slot_ = objects_.size();
  objects_.push_back(std::move(obj));
}

}  // namespace eng
