#include "engine/object/scene_object.h"

#include "engine/object/scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool on) {
  if (on == active_) return;
  active_ = on;
  RefreshActive(true);
}

void SceneObject::RefreshActive(bool notify) {
  // Every flag below is set before any component hears of the change, so what they look
  // at is already true; then they are told parents first, as long as the flag holds.
  std::vector<SceneObject*> flipped;
  Reflag(notify, flipped);
  if (flipped.empty()) return;
  // All flipped one way: a parent's flag can only take its children's the same way.
  const bool now = flipped.front()->activeInHierarchy_;
  for (SceneObject* o : flipped) {
    // A callback may add or destroy components: only those there now are told.
    const size_t n = o->components_.size();
    for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
      if (o->destroyPending_ || o->activeInHierarchy_ != now) break;
      Component& c = *o->components_[i];
      if (!c.enabled_ || c.destroyPending_) continue;
      if (now)
        scene_->ComponentActivated(c);
      else
        scene_->ComponentDeactivated(c);
    }
  }
}

void SceneObject::Reflag(bool notify, std::vector<SceneObject*>& flipped) {
  const Transform* parent = transform_.parent();
  bool now = active_ && (!parent || parent->sceneObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& c : components_) c->ownerActive_ = now;
  // Nothing is called below an object that is being destroyed.
  notify = notify && !destroyPending_;
  if (notify) flipped.push_back(this);
  for (Transform* child : transform_.children()) child->sceneObject().Reflag(notify, flipped);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  ref.Kinds();  // the object is whole now
  ref.ownerActive_ = activeInHierarchy_;
  components_.push_back(std::move(c));
  scene_->Register(ref);
  if (activeInHierarchy()) scene_->ComponentActivated(ref);
}

SceneObject* SceneObject::FindChild(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : transform_.children()) {
    SceneObject& o = c->sceneObject();
    if (o.name == head && !o.destroyPending_)
      return slash == std::string::npos ? &o : o.FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

}  // namespace eng
