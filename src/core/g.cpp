/*
 * Forwards to the engine's clocks: G reads real time, GSV::DTIME scaled time.
 */
#include "src/core/g.h"

#include "engine/time/time.h"

#ifndef MONOWHEEL_ANALYTICS_KEY
#define MONOWHEEL_ANALYTICS_KEY "00000000000000000000000000000000"
#endif

const std::string GSV::ANALYTICS_KEY = MONOWHEEL_ANALYTICS_KEY;

double G::time() { return eng::Time::realtimeSinceStartup(); }
long long G::tick() { return eng::Time::frameCount(); }
float G::deltaTime() { return eng::Time::unscaledDeltaTime(); }

// Clears the round flags only; edit mode, tutorial flag and stage file name carry over.
void G::ResetStaticData() {
  isRoundStarted = false;
  isPause = false;
}

float GSV::DTIME() { return eng::Time::deltaTime(); }
