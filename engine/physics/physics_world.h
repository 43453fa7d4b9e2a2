#pragma once
// The physics step of the frame: moves the bodies by the frame's scaled delta time, then
// finds the collider pairs that began to overlap and tells both objects. A pair counts when
// at least one side is a trigger; it reports once per overlap start, and again only after
// the two have separated (or one was disabled) and overlap anew. The live collider count is
// small, so a sorted sweep along z finds the candidate pairs.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"

namespace eng {

class PhysicsWorld : public EngineSystem {
public:
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  SystemOrder order() const override { return SystemOrder::Physics; }
  void OnPhysics(Engine& engine) override;
  void OnSceneUnloading(Engine&, Scene&) override { touching_.clear(); }

  // One step on a scene: bodies, then contacts.
  void Step(Scene& scene, float dt);
  // Pairs overlapping after the last step.
  size_t touchingCount() const { return touching_.size(); }

private:
  struct Pair {
    Ref<Collider> a, b;
    const Collider* ka;  // the pair's key: the two colliders ordered by address
    const Collider* kb;
  };
  struct Entry {
    Collider* c;
    WorldShape shape;
    Bounds bounds;
  };
  void FindContacts(Scene& scene, std::vector<Pair>& now);
  void Notify(Collider& self, Collider& other);

  std::vector<Pair> touching_;
  // The sweep's lists, kept from step to step so that a step allocates nothing for them.
  std::vector<Entry> live_;
  std::vector<uint32_t> byZ_;
};

}  // namespace eng
