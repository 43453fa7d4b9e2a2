/*
 * Turns scenery objects a little each frame.
 */
#include "src/gameplay/rotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/transform.h"
#include "engine/time/time.h"
#include "src/core/g.h"

// The phase is 20 degrees per unit of z, so spinners 9 units apart face opposite ways.
void rotator::Start() {
  // Identical spinners along the road turn out of phase.
  angle_ = 20.0f * transform().position().z;
}

void rotator::Update() {
  if (!G::isRoundStarted) return;
  angle_ += angular * G::deltaTime();
  transform().localRotation = glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0));
}

void rotator_axes::Update() {
  // Only with the flag set does the spinner wait for the round.
  if (!G::isRoundStarted && ignorePauseGame) return;
  transform().Rotate(angular * eng::Time::deltaTime());
}
