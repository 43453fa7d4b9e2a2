/*
 * Gathers pushes on a body and turns them into motion once per step. AddForce and AddTorque either
 * store an acceleration for the next Integrate or change velocity directly, and both ignore
 * kinematic bodies. Integrate takes the stored sums, updates the velocities, damps them, and moves
 * the Transform with the new values. With a mass too small to invert, InvMass gives 0, so Force
 * and Impulse do nothing while the two mass-free modes still work.
 */
#include "engine/physics/rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/transform.h"

namespace eng {

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      pendingAccel_ += force * InvMass();
      break;
    case ForceMode::Acceleration:
      pendingAccel_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force * InvMass();
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (isKinematic) return;
  // A unit inertia: the game only spins debris for looks.
  switch (mode) {
    case ForceMode::Force:
      pendingAngularAccel_ += torque * InvMass();
      break;
    case ForceMode::Acceleration:
      pendingAngularAccel_ += torque;
      break;
    case ForceMode::Impulse:
      angularVelocity += torque * InvMass();
      break;
    case ForceMode::VelocityChange:
      angularVelocity += torque;
      break;
  }
}

void Rigidbody::Integrate(const glm::vec3& gravity, float dt) {
  glm::vec3 accel = pendingAccel_, angAccel = pendingAngularAccel_;
  // Cleared before the early return, so pushes stored ahead of a kinematic or zero-length step are
  // dropped and do not pile up.
  pendingAccel_ = glm::vec3(0.0f);
  pendingAngularAccel_ = glm::vec3(0.0f);
  if (isKinematic || dt <= 0) return;
  if (useGravity) accel += gravity;
  velocity += accel * dt;
  angularVelocity += angAccel * dt;
  // Implicit damping: stable for any drag and step, never reverses the motion.
  velocity *= 1.0f / (1.0f + drag * dt);
  angularVelocity *= 1.0f / (1.0f + angularDrag * dt);
  Transform& t = transform();
  t.SetPosition(t.position() + velocity * dt);
  float w = glm::length(angularVelocity);
  // The threshold avoids dividing by a zero spin. The turn goes on the left because the axis is in
  // world space.
  if (w > 1e-9f) t.SetRotation(glm::angleAxis(w * dt, angularVelocity / w) * t.rotation());
}

}  // namespace eng
