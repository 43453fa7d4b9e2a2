#pragma once
// Plays a round by itself, for tests and benchmarks: it holds a finger on the touch surface
// and drags it so that the robot follows the route planner's way past the obstacles and
// through the coins; past the finish it lifts the finger, and once the robot has stopped it
// taps to throw, each tap timed so that the ball's flight clears the boss's turning armour.
// It only reads the round's state and feeds the engine's input, as a player's finger would;
// no game code knows of it.
#include <cstdint>

#include "engine/core/engine_system.h"
#include "engine/object/object.h"
#include "src/autoplay/route_planner.h"
#include "src/autoplay/throw_timing.h"

class GameContext;
class IPlayerModel;
class PlayerMover;
class Stage;

class AutoplayDriver : public eng::EngineSystem {
public:
  // The finger the driver uses; far from the ids a mouse or touch screen gives.
  static constexpr int64_t FingerId = 0x5eed;
  // Frames between two plans while no way is clear, and the longest a clear plan is kept:
  // by then the route ahead is half the planner's window.
  int replanEvery = 4;
  int keepPlanFrames = RoutePlanner::Rows * RoutePlanner::RowFrames / 2;
  // How far the robot may be from the route across the road before a plan is due again.
  float offRoute = 0.3f;
  // The ball's radius until a thrown one shows its own.
  float assumedBallRadius = 0.5f;
  // The longest wait for a clear moment; then the tap goes anyway (a ring may never open).
  float maxThrowWait = 8.0f;

  void OnPlatformEvents(eng::Engine& engine) override;
  void OnSceneUnloading(eng::Engine&, eng::Scene&) override { Reset(); }

  float targetX() const { return targetX_; }
  int replans() const { return replans_; }
  // Plans that found no way without a crash.
  int blockedPlans() const { return blockedPlans_; }
  // Taps in the fight, and those of them made without a clear moment.
  int taps() const { return taps_; }
  int forcedTaps() const { return forcedTaps_; }

private:
  // What the stage's live window held when the plan was made: the same items in the same
  // list, as far as its ends and length tell.
  struct Window {
    const void* front = nullptr;
    const void* back = nullptr;
    size_t size = 0;
    friend bool operator==(const Window&, const Window&) = default;
  };
  static Window WindowOf(const Stage& stage);
  // The round's robot, looked up again only when the round's player changes.
  PlayerMover* Bot(IPlayerModel* model);
  void Reset();
  // A plan is made again when the live window changed, the robot is off the route or an
  // item the plan could not see comes within the planner's reach; and after a while.
  bool PlanDue(const Stage& stage, float x, float z) const;
  // Past the stop: a tap when a throw is due and its flight is clear. True when it tapped.
  bool Fight(GameContext& ctx, PlayerMover& bot, float step);

  IPlayerModel* botModel_ = nullptr;
  eng::Ref<PlayerMover> bot_;
  RoutePlanner planner_;
  RoutePlanner::Route route_;
  Window window_;
  float planZ_ = 0;  // the robot's z when the plan was made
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

  ThrowTiming timing_;
  bool tapping_ = false;  // the finger is down for a tap, up next frame
  double lastTap_ = -1e9;
  double waitSince_ = -1;  // when a throw first was due and found no clear moment
  glm::vec3 lastPivot_{0.0f};
  long long pivotFrame_ = -1;
  float ballRadius_ = 0;
  int taps_ = 0;
  int forcedTaps_ = 0;
};
