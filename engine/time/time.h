#pragma once
// The clocks of the current frame, as the running engine measured them.

namespace eng {

struct FrameTime {
  double realtimeSinceStartup = 0;  // real seconds at the start of this frame
  float unscaledDeltaTime = 0;      // real seconds since the previous frame
  float deltaTime = 0;              // scaled, capped at maximumDeltaTime
  float smoothDeltaTime = 0;        // scaled and smoothed over recent frames
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  long long frameCount = 0;

  void Advance(double now);
};

// The running engine's clocks. The engine installs its own for its lifetime (null: none);
// reading them with none installed is a fault.
namespace Time {
void Install(const FrameTime* clocks);
double realtimeSinceStartup();
float unscaledDeltaTime();
float deltaTime();
float smoothDeltaTime();
float timeScale();
long long frameCount();
}  // namespace Time

}  // namespace eng
