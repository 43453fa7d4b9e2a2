#include "src/autoplay/route_ride.h"

#include <algorithm>

#include "src/stage/stage.h"

namespace {

// An item's record lies within this much road of the place it reaches (a laser's or a
// walking ball's far post, the planner's own margins).
constexpr float ItemReach = float(Stage::CHANK_SECTION_LEN);

}  // namespace

RouteRide::RouteRide(const Stage& stage, const RoutePlanner::Rider& rider, float frameTime,
                     double now, float to)
    : stage_(stage), rider_(rider), frameTime_(frameTime), now_(now), start_(now), to_(to) {
  done_ = rider_.forward.z >= to_ || frameTime_ <= 0;
}

bool RouteRide::Gather(float zLo, float zHi) {
  near_.clear();
  int first = Stage::SectionIndex(std::max(0.0f, zLo - ItemReach));
  int last = Stage::SectionIndex(zHi + ItemReach);  // -1: past the road's end
  int seenLo = Stage::SectionIndex(std::max(0.0f, zLo));
  int seenHi = Stage::SectionIndex(std::min(zHi, to_));
  auto onRoad = [](int i) { return Stage::SectionIndex(float(i * Stage::CHANK_SECTION_LEN)) == i; };
  for (int i = first; first >= 0 && (last < 0 || i <= last) && onRoad(i); ++i) {
    const StageSection& s = stage_.section(i);
    if (!s.IsLoaded()) {
      // Only the road the robot rides must be seen; records around it are a bonus.
      if (i >= seenLo && i <= seenHi && !s.ItemList.empty()) return false;
      continue;
    }
    near_.insert(near_.end(), s.ItemList.begin(), s.ItemList.end());
  }
  return true;
}

bool RouteRide::Step() {
  if (done_) return false;
  // Where this plan's window and its ridden half end, by the robot's own speed-up rule.
  PlayerMover::Forward ridden = rider_.forward, end = rider_.forward;
  const int stepFrames = RowsPerStep * RoutePlanner::RowFrames;
  for (int f = 0; f < RoutePlanner::Rows * RoutePlanner::RowFrames; ++f) {
    end = PlayerMover::ForwardAfter(rider_.info, end, rider_.finishMul, frameTime_);
    if (f + 1 == stepFrames) ridden = end;
  }
  if (!Gather(rider_.forward.z, end.z)) {
    unseen_ = done_ = true;
    return false;
  }
  RoutePlanner::Route route = planner_.Plan(stage_, near_, rider_, frameTime_, now_, start_);
  ++plans_;
  bool last = ridden.z >= to_;
  // A crash in the half ridden is one no later plan can steer around; one further on may be.
  bool crash = route.crashZ <= ridden.z || (last && route.crashZ <= to_);
  float upTo = crash ? route.crashZ : ridden.z;
  for (const ItemHandler* c : route.coins)
    if ((c->pos.z < upTo || (last && !crash)) && taken_.insert(c).second) {
      auto held = std::find_if(near_.begin(), near_.end(),
                               [c](const ItemHandlerPtr& h) { return h.get() == c; });
      if (held != near_.end()) coins_.push_back(*held);
    }
  if (crash) {
    crashZ_ = route.crashZ;
    done_ = true;
    return false;
  }
  // A robot that does not move on (no speed in its tuning) never gets there.
  if (ridden.z <= rider_.forward.z) {
    unseen_ = done_ = true;
    return false;
  }
  rider_.x = route.x[size_t(RowsPerStep)];
  rider_.forward = ridden;
  now_ += double(stepFrames) * frameTime_;
  done_ = last;
  return !done_;
}
