#include "src/gameplay/jit_layer.h"

#include <glm/glm.hpp>

#include "engine/random/random.h"

glm::vec3 JitLayer::solve(double now) {
  // Steps are far shorter than the 1 s look-ahead, so a new point is drawn every frame.
  if (now >= tmrNewPos - 1.0) {
    tmrDelta = dtime / 1000.0f + 0.01f;
    tmrNewPos = now + tmrDelta;
    vPos = tPos;
    tPos = eng::Random::onUnitSphere() * amp;
  }
  glm::vec3 p = glm::mix(vPos, tPos, 1.0f - float(tmrNewPos - now) / tmrDelta);
  float e = hardMove1000 / 1000.0f;
  targetPos = (1.0f - e * e) * targetPos + e * e * p;
  return targetPos;
}
