/*
 * Gives the object's rigid body a single random impulse, or does nothing when it has no body.
 */
#include "src/gameplay/force_push.h"

#include "engine/object/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"

void forcePush::Start() {
  auto* body = sceneObject().GetComponent<eng::Rigidbody>();
  if (!body) return;
  float r1 = eng::Random::value(), r2 = eng::Random::value(), r3 = eng::Random::value();
  // The lift is 0 to 0.3 and the side part -0.5 to 0.5, against a forward part of 1.
  glm::vec3 push = transform().forward() + glm::vec3(0, 0.3f * r1, 0) +
                   transform().right() * 0.5f * (2 * r2 - 1);
  body->AddForce(push * 10.0f * (1 + r3), eng::ForceMode::Impulse);
}
