#pragma once
// Plays a round by itself, for tests and benchmarks: it holds a finger on the touch surface
// and drags it so that the robot follows the route planner's way past the obstacles and
// through the coins. It only reads the round's state and feeds the engine's input, as a
// player's finger would; no game code knows of it.
#include <cstdint>

#include "engine/core/engine_system.h"
#include "src/autoplay/route_planner.h"

class AutoplayDriver : public eng::EngineSystem {
public:
  // The finger the driver uses; far from the ids a mouse or touch screen gives.
  static constexpr int64_t FingerId = 0x5eed;
  // Frames between two plans.
  int replanEvery = 4;

  void OnPlatformEvents(eng::Engine& engine) override;
  void OnSceneUnloading(eng::Engine&, eng::Scene&) override { Reset(); }

  float targetX() const { return targetX_; }
  int replans() const { return replans_; }
  // Plans that found no way without a crash.
  int blockedPlans() const { return blockedPlans_; }

private:
  void Reset();

  RoutePlanner planner_;
  RoutePlanner::Route route_;
  int sincePlan_ = 0;
  bool down_ = false;
  bool liftNext_ = false;
  // Where to put the finger down again: the side that leaves room for the drag.
  float pressX_ = 0;
  float fingerX_ = 0;
  float targetX_ = 0;
  long long frame_ = 0;
  int replans_ = 0;
  int blockedPlans_ = 0;
};
