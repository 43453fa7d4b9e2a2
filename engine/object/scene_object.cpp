#include "engine/object/scene_object.h"

#include "engine/object/scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->sceneObject().active_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (on == active_) return;
  bool was = activeInHierarchy();
  active_ = on;
  PropagateActive(was);
}

void SceneObject::PropagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive || destroyPending_) return;
  for (auto& c : components_) {
    if (!c->enabled_ || c->destroyPending_) continue;
    if (now)
      scene_->ComponentActivated(*c);
    else
      scene_->ComponentDeactivated(*c);
  }
  for (Transform* child : transform_.children()) {
    SceneObject& o = child->sceneObject();
    o.PropagateActive(wasActive && o.active_);
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  ref.Kinds();  // the object is whole now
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
