/*
 * Offsets the object from the local position it had at Start. Two layers are sampled at the same
 * time, and the shake time left, clamped to 0..1, mixes them. The static jitCam lets JitIt reach
 * the live instance.
 */
#include "src/gameplay/camera_jitter.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/object/transform.h"
#include "engine/time/time.h"

void CameraJitter::JitIt(float sec) {
  if (jitCam) jitCam->StartShake(sec);
}

void CameraJitter::StartShake(float sec) {
  // jitTime keeps falling below zero while idle, so a new shake must replace it: adding 2 to -30
  // would show nothing.
  if (jitTime > 0)
    jitTime += sec;
  else
    jitTime = sec;
}

void CameraJitter::Start() {
  jitCam = this;
  startLocalPos = transform().localPosition;
  lowJit = JitLayer(amp, dtime, hardMove1000);
  hiJit = JitLayer(0.5f, 0.01f, 400.0f);
  jitLerp = 0;
}

void CameraJitter::Update() {
  jitTime -= eng::Time::deltaTime();
  jitLerp = std::clamp(jitTime, 0.0f, 1.0f);
  double now = eng::Time::realtimeSinceStartup();
  glm::vec3 lo = lowJit.solve(now);
  glm::vec3 hi = hiJit.solve(now);
  transform().localPosition = startLocalPos + glm::mix(lo, hi, jitLerp);
}

void CameraJitter::OnDestroy() {
  // Another instance may have taken the pointer since, and must keep it.
  if (jitCam == this) jitCam = nullptr;
}
