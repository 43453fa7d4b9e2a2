#pragma once
// Plays a round by itself, for tests and benchmarks: it holds a finger on the touch surface
// and drags it so that the robot heads for the nearest coins ahead and keeps clear of
// obstacles. It only reads the round's state and feeds the engine's input, as a player's
// finger would; no game code knows of it.
#include <cstdint>
#include <vector>

#include "engine/core/engine_system.h"

class AutoplayDriver : public eng::EngineSystem {
public:
  // The finger the driver uses; far from the ids a mouse or touch screen gives.
  static constexpr int64_t FingerId = 0x5eed;
  // Frames between two choices of lane.
  int replanEvery = 3;

  void OnPlatformEvents(eng::Engine& engine) override;
  void OnSceneUnloading(eng::Engine&, eng::Scene&) override { Reset(); }

  float targetX() const { return targetX_; }
  int replans() const { return replans_; }

private:
  void Reset();
  void Replan();

  bool down_ = false;
  bool liftNext_ = false;
  float fingerX_ = 0;
  float targetX_ = 0;
  long long frame_ = 0;
  int replans_ = 0;
  std::vector<float> score_;
};
