/*
 * Derives the turn afresh from the clock on every update, so no error builds up; a period of zero
 * or less freezes it.
 */
#include "src/boss/ring_rotator.h"

#include "engine/object/euler.h"
#include "engine/object/transform.h"
#include "src/core/g.h"

float RingRotator::AngleAt(double t) const {
  float phase = periodTime > 0 ? static_cast<float>(t / periodTime) : 0.0f;
  return 360.0f * cv.Evaluate(phase);
}

void RingRotator::Start() { cv.postWrapMode = eng::WrapMode::Loop; }

void RingRotator::Update() {
  transform().localRotation = eng::EulerDegrees({0, AngleAt(G::time()), 0});
}
