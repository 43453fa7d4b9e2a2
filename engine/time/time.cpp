/*
 * Derives a frame's deltas from a clock reading and serves them through free functions. These read
 * the FrameTime last passed to Install, so that call must come first.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <cassert>

namespace eng {

void FrameTime::Advance(double now) {
  double prev = realtimeSinceStartup;
  realtimeSinceStartup = now;
  unscaledDeltaTime = frameCount == 0 ? 0.0f : float(std::max(0.0, now - prev));
  // Capped before scaling: with a maximum of 0.1 and a scale of 0.5, a 2 second hitch gives 0.05.
  deltaTime = std::min(unscaledDeltaTime, maximumDeltaTime) * timeScale;
  // Exponential smoothing, seeded by the first real delta.
  smoothDeltaTime = (frameCount <= 1) ? deltaTime : smoothDeltaTime * 0.8f + deltaTime * 0.2f;
  ++frameCount;
}

namespace Time {
namespace {

const FrameTime* gCurrent = nullptr;

const FrameTime& Current() {
  assert(gCurrent && "no engine: create an eng::Engine before reading its clocks");
  return *gCurrent;
}

}  // namespace

// Keeps the pointer, not a copy, so the clocks must outlive every read.
void Install(const FrameTime* clocks) { gCurrent = clocks; }
double realtimeSinceStartup() { return Current().realtimeSinceStartup; }
float unscaledDeltaTime() { return Current().unscaledDeltaTime; }
float deltaTime() { return Current().deltaTime; }
float smoothDeltaTime() { return Current().smoothDeltaTime; }
float timeScale() { return Current().timeScale; }
long long frameCount() { return Current().frameCount; }
}  // namespace Time

}  // namespace eng
