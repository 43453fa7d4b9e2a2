#include "engine/time/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {

void FrameTime::Advance(double now) {
  double prev = realtimeSinceStartup;
  realtimeSinceStartup = now;
  unscaledDeltaTime = frameCount == 0 ? 0.0f : float(std::max(0.0, now - prev));
  deltaTime = std::min(unscaledDeltaTime, maximumDeltaTime) * timeScale;
  // Exponential smoothing, seeded by the first real delta.
  smoothDeltaTime = (frameCount <= 1) ? deltaTime : smoothDeltaTime * 0.8f + deltaTime * 0.2f;
  ++frameCount;
}

namespace Time {
double realtimeSinceStartup() { return Engine::Current().time().realtimeSinceStartup; }
float unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float deltaTime() { return Engine::Current().time().deltaTime; }
float smoothDeltaTime() { return Engine::Current().time().smoothDeltaTime; }
float timeScale() { return Engine::Current().time().timeScale; }
long long frameCount() { return Engine::Current().time().frameCount; }
}  // namespace Time

}  // namespace eng
