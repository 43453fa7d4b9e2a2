#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/log/safe_call.h"
#include "engine/object/scene.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

bool SamePair(const Collider* a, const Collider* b, const Collider* c, const Collider* d) {
  return a == c && b == d;
}

}  // namespace

void PhysicsWorld::OnPhysics(Engine& engine) { Step(engine.scene(), engine.time().deltaTime); }

void PhysicsWorld::Step(Scene& scene, float dt) {
  for (Rigidbody* body : scene.FindAll<Rigidbody>()) body->Integrate(gravity, dt);

  std::vector<Pair> now;
  FindContacts(scene, now);
  // Both lists sorted by key, so each new pair is looked up in log time.
  auto byKey = [](const Pair& x, const Pair& y) {
    return std::less<>()(x.ka, y.ka) || (x.ka == y.ka && std::less<>()(x.kb, y.kb));
  };
  std::sort(now.begin(), now.end(), byKey);
  std::vector<Pair> started;
  for (const Pair& p : now) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), p, byKey);
    // A key whose colliders died may have been reused by new ones: that is a new contact.
    bool known = it != touching_.end() && SamePair(p.ka, p.kb, it->ka, it->kb) && it->a && it->b;
    if (!known) started.push_back(p);
  }
  // Pairs that separated, or lost a collider, are forgotten here.
  touching_ = std::move(now);
  for (Pair& p : started) {
    // A handler may disable or destroy either side; each call checks again.
    if (Collider* a = p.a.Get(); a && p.b) Notify(*a, *p.b);
    if (Collider* b = p.b.Get(); b && p.a) Notify(*b, *p.a);
  }
}

void PhysicsWorld::FindContacts(Scene& scene, std::vector<Pair>& now) {
  std::vector<Collider*> colliders = scene.FindAll<Collider>();
  live_.clear();
  live_.reserve(colliders.size());
  for (Collider* c : colliders) {
    WorldShape s = c->GetWorldShape();
    live_.push_back({c, s, BoundsOf(s)});
  }
  // The entries stay in place; their numbers are sorted by where they begin along z.
  byZ_.resize(live_.size());
  for (uint32_t i = 0; i < byZ_.size(); ++i) byZ_[i] = i;
  std::sort(byZ_.begin(), byZ_.end(),
            [&](uint32_t x, uint32_t y) { return live_[x].bounds.min.z < live_[y].bounds.min.z; });
  for (size_t i = 0; i < byZ_.size(); ++i) {
    const Entry& x = live_[byZ_[i]];
    for (size_t j = i + 1; j < byZ_.size() && live_[byZ_[j]].bounds.min.z <= x.bounds.max.z; ++j) {
      const Entry& y = live_[byZ_[j]];
      if (!x.c->isTrigger && !y.c->isTrigger) continue;
      if (&x.c->sceneObject() == &y.c->sceneObject()) continue;
      if (!x.bounds.Intersects(y.bounds) || !Overlaps(x.shape, y.shape)) continue;
      const Collider* ka = std::min(x.c, y.c, std::less<>());
      const Collider* kb = std::max(x.c, y.c, std::less<>());
      now.push_back({Ref<Collider>(x.c), Ref<Collider>(y.c), ka, kb});
    }
  }
}

void PhysicsWorld::Notify(Collider& self, Collider& other) {
  SceneObject& obj = self.sceneObject();
  if (obj.destroyPending() || !obj.activeInHierarchy()) return;
  // Components added by a handler get the next contact, not this one.
  std::vector<Ref<Component>> targets;
  for (const auto& c : obj.components()) targets.emplace_back(c.get());
  Ref<Collider> otherRef(&other);
  for (auto& r : targets) {
    Component* c = r.Get();
    Collider* o = otherRef.Get();
    if (!o) return;
    if (!c || !c->isActiveAndEnabled() || obj.destroyPending()) continue;
    SafeCall("Physics.OnTriggerEnter '" + obj.name + "'", [&] { c->OnTriggerEnter(*o); });
  }
}

}  // namespace eng
