#pragma once
// Chooses the robot's way across the road for the next second and a half. The road ahead is
// a grid of lanes by time steps; each cell costs what lies there at that moment: obstacles
// (sliding posts and rolling balls where their own motion will have taken them), a safety
// margin around them, and coins as a reward. The cheapest path the robot can steer, from
// where it is now, is the route.
#include <utility>
#include <vector>

#include "src/stage/map_item.h"

class Stage;
class PlayerMover;
class IMapItem;

class RoutePlanner {
public:
  static constexpr int RowFrames = 2;  // frames per grid row
  static constexpr int Rows = 48;
  static constexpr float LaneStep = 0.1f;
  // Fastest sideways speed a route may ask for, units per second.
  static constexpr float MaxSideSpeed = 9.0f;
  // Room kept from an obstacle beyond contact, and the band past it that is only avoided
  // when it costs nothing.
  static constexpr float HardMargin = 0.15f;
  static constexpr float SoftMargin = 0.4f;

  struct Route {
    std::vector<float> x;  // per row; row 0 is now
    bool clear = false;    // no obstacle on the way
    float RowFrameX(float frame) const;
  };

  // frameTime: the fixed step the round runs on; now: the round clock.
  Route Plan(const Stage& stage, const PlayerMover& bot, float frameTime, double now);

private:
  int lanes_ = 0;
  float left_ = 0;
  std::vector<float> z_;      // the robot's z per frame from now
  std::vector<float> cost_;   // per row and lane: obstacles and margins
  std::vector<float> gain_;   // per row and lane: coins
  std::vector<float> total_;  // path sums
  std::vector<int> from_;

  float LaneX(int i) const { return left_ + LaneStep * float(i); }
  float& Cost(int row, int lane) { return cost_[size_t(row * lanes_ + lane)]; }
  // Marks the lanes whose robot would come within reach of a circle at (cx, cz) in frame f.
  void MarkCircle(int f, float cx, float cz, float reach);
  // The same for a box of half sizes hx, hz around (cx, cz).
  void MarkBox(int f, float cx, float cz, float hx, float hz);
  // The frames [first, last) in which the robot is between zLo and zHi.
  std::pair<int, int> FramesNear(float zLo, float zHi) const;
  void MarkLanes(int row, float lo, float hi, float nearLo, float nearHi);
  void AddItem(IMapItem& item, float frameTime, double now);
  void AddCoin(const glm::vec3& at, float value);
  // Frames a row's obstacles are looked at around its own, for the steps between rows and
  // the timing of the contact test.
  static constexpr int Slack = 2;
  int Frames() const { return Rows * RowFrames + Slack + 1; }
};
