#pragma once
// A physics body: the physics step moves its object by its velocity, under gravity and
// drag. Forces given with ForceMode::Force or Acceleration act over the next step; Impulse
// and VelocityChange change the velocity at once.
#include <glm/glm.hpp>

#include "engine/object/component.h"

namespace eng {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};  // radians per second about the world axes
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // A kinematic body is moved by its owner only: no gravity, forces or integration.
  bool isKinematic = false;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // One step of dt seconds; called by the physics world.
  void Integrate(const glm::vec3& gravity, float dt);

private:
  float InvMass() const { return mass > 1e-6f ? 1.0f / mass : 0.0f; }
  glm::vec3 pendingAccel_{0.0f};
  glm::vec3 pendingAngularAccel_{0.0f};
};

}  // namespace eng
