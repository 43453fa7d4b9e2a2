#pragma once
// One layer of camera shake: a random walk over points of a sphere, smoothed.
#include <glm/vec3.hpp>

class JitLayer {
public:
  float amp = 0.1f;           // radius of the random points
  float dtime = 0.5f;         // step length in thousandths of a second (plus 0.01 s)
  float hardMove1000 = 1.0f;  // smoothing strength in thousandths
  glm::vec3 tPos{0.0f};
  glm::vec3 vPos{0.0f};
  double tmrNewPos = 0;
  float tmrDelta = 0;
  glm::vec3 targetPos{0.0f};

  JitLayer() = default;
  JitLayer(float amplitude, float durTime, float hmove)
      : amp(amplitude), dtime(durTime), hardMove1000(hmove) {}

  // The layer's offset at game time now.
  glm::vec3 solve(double now);
};
