#pragma once
// Chooses the robot's way across the road. The road ahead is a grid of lanes by time steps;
// each cell costs what lies there at that moment: obstacles (sliding posts and rolling balls
// where their own rules will have taken them), a safety margin around them, and coins as a
// reward. The cheapest path the robot can steer, from where it is now, is the route. The
// autoplay driver plans the next second and a half again and again; the shipped-stage check
// plans a whole ride at once.
#include <span>
#include <utility>
#include <vector>

#include "src/config/bot_info.h"
#include "src/gameplay/player_mover.h"
#include "src/stage/item_handler.h"
#include "src/stage/map_item.h"

class Stage;

class RoutePlanner {
public:
  static constexpr int RowFrames = 2;  // frames per grid row
  static constexpr int Rows = 48;      // the driver's window
  static constexpr float LaneStep = 0.1f;
  // Fastest sideways speed a route may ask for, units per second.
  static constexpr float MaxSideSpeed = 9.0f;
  // Room kept from an obstacle beyond contact, and the band past it that is only avoided
  // when it costs nothing.
  static constexpr float HardMargin = 0.15f;
  static constexpr float SoftMargin = 0.4f;
  // The longest plan, in rows (some fifteen minutes of riding).
  static constexpr int MaxRows = 1 << 16;

  // The robot as the plan starts: across the road, its motion along it and its tuning.
  struct Rider {
    float x = 0;
    PlayerMover::Forward forward;
    float finishMul = 1;
    BotInfo info;
    static Rider Of(const PlayerMover& bot);
  };

  struct Route {
    std::vector<float> x;  // per row; row 0 is now
    bool clear = false;    // no obstacle on the way
    float endZ = 0;        // the robot's z in the last row
    // The coins and jewels the route passes well inside their pick-up reach.
    std::vector<const ItemHandler*> coins;
    // Where on the road the nearest obstacle the plan could not yet see begins (beyond its
    // last row; infinity: none): a plan is due again before the robot's window reaches it.
    float unseenZ = 0;
    // The robot's z in the first row the route crashes in (infinity: none).
    float crashZ = 0;
    float RowFrameX(float frame) const;
  };

  // frameTime: the fixed step the round runs on; now: the round clock.
  Route Plan(const Stage& stage, const Rider& rider, float frameTime, double now);
  // The same over the given items instead of the stage's live list (the road's borders are
  // still the stage's), for a caller that gathers what lies near the window itself; the
  // sliding posts are where they will be at `now` if they showed their state at the clock
  // `itemsAt` (a ride planned ahead of the items' own time).
  Route Plan(const Stage& stage, std::span<const ItemHandlerPtr> items, const Rider& rider,
             float frameTime, double now, double itemsAt);
  // The same for a plan that runs until the robot has passed the road's z `to` (at most
  // MaxRows rows).
  Route PlanTo(const Stage& stage, const Rider& rider, float frameTime, double now, float to);

private:
  struct CoinCell {
    int row;
    float x;
    const ItemHandler* coin;
  };

  int rows_ = Rows;
  int lanes_ = 0;
  float left_ = 0;
  std::vector<float> z_;      // the robot's z per frame from now
  std::vector<float> cost_;   // per row and lane: obstacles and margins
  std::vector<float> gain_;   // per row and lane: coins
  std::vector<float> total_;  // path sums
  std::vector<int> from_;
  std::vector<CoinCell> coinCells_;

  Route Search(const Stage& stage, std::span<const ItemHandlerPtr> items, float x, float frameTime,
               double now, long long itemsAhead);
  float LaneX(int i) const { return left_ + LaneStep * float(i); }
  float& Cost(int row, int lane) { return cost_[size_t(row * lanes_ + lane)]; }
  // What a crash in a row costs: earlier crashes weigh more.
  float CrashAt(int row) const;
  // The rows whose obstacles frame f is looked at for, [first, last).
  std::pair<int, int> RowsNear(int f) const;
  // Marks the lanes between xLo and xHi by the item's own clearance rule, clear(p) for a road
  // point p (x, z), at the robot's place in frame f.
  template <class Clear>
  void MarkClear(int f, float xLo, float xHi, const Clear& clear);
  // The same for a box of half sizes hx, hz around (cx, cz).
  void MarkBox(int f, float cx, float cz, float hx, float hz);
  // The frames [first, last) in which the robot is between zLo and zHi.
  std::pair<int, int> FramesNear(float zLo, float zHi) const;
  void MarkLanes(int row, float lo, float hi, float nearLo, float nearHi);
  // itemsAhead: frames from the state the item shows to `now`.
  void AddItem(IMapItem& item, float frameTime, double now, long long itemsAhead);
  void AddCoin(const ItemHandler& coin, const glm::vec3& at, float value);
  // Frames a row's obstacles are looked at around its own, for the steps between rows and
  // the timing of the contact test.
  static constexpr int Slack = 2;
  int Frames() const { return rows_ * RowFrames + Slack + 1; }
};
