#pragma once
// A whole ride planned the way the autoplay driver rides it: a plan of the planner's window,
// the robot taken along the first half of it, and a plan again from there. Each step is one
// plan over the items near its window only, so a long ride can be spread over many frames.
// It reads the stage's live items and needs no round.
#include <limits>
#include <unordered_set>
#include <vector>

#include "src/autoplay/route_planner.h"

class Stage;

class RouteRide {
public:
  // Rows of each plan ridden before the next: as long as the driver keeps a clear plan.
  static constexpr int RowsPerStep = RoutePlanner::Rows / 2;

  // A ride from the rider's place until it has passed the road's z `to`; `now`: the clock
  // the items' live states are of (the sliding posts move on from there as the ride goes).
  // The stage must outlive the ride.
  RouteRide(const Stage& stage, const RoutePlanner::Rider& rider, float frameTime, double now,
            float to);

  // One plan and the ride along its first half. False once the ride is over.
  bool Step();

  bool done() const { return done_; }
  // The robot has passed `to` without a crash.
  bool finished() const { return done_ && !blocked() && !unseen(); }
  // The ride met a crash no plan could steer around; crashZ is where.
  bool blocked() const { return crashZ_ < std::numeric_limits<float>::infinity(); }
  float crashZ() const { return crashZ_; }
  // The road ahead was not live (outside the stage's loaded sections), so it was not seen:
  // the ride stopped at z().
  bool unseen() const { return unseen_; }
  float z() const { return rider_.forward.z; }
  int plans() const { return plans_; }
  // The coins and jewels the ride passed through, each once, in the order taken; held, so
  // that an item removed from the stage during the ride is still there to be read.
  const std::vector<ItemHandlerPtr>& coins() const { return coins_; }

private:
  // The items of the loaded sections that may matter to a plan of the window [zLo, zHi];
  // false when a section of the window is not loaded.
  bool Gather(float zLo, float zHi);

  const Stage& stage_;
  RoutePlanner planner_;
  RoutePlanner::Rider rider_;
  float frameTime_;
  double now_;
  double start_;  // the clock the items' states are of
  float to_;
  bool done_ = false;
  bool unseen_ = false;
  float crashZ_ = std::numeric_limits<float>::infinity();
  int plans_ = 0;
  std::vector<ItemHandlerPtr> near_;
  std::vector<ItemHandlerPtr> coins_;
  std::unordered_set<const ItemHandler*> taken_;
};
