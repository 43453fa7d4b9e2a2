/*
 * Finds the cheapest way along the road ahead on a grid of rows (moments RowFrames frames apart)
 * by lanes. Plan and PlanTo predict the robot's z for each frame into z_; Search then has AddItem
 * and AddCoin fill cost_ and gain_, sweeps the rows for the cheapest path and walks from_ back
 * into a Route. These helpers share member state, so rows_ and z_ must be set before Search, and
 * left_ and lanes_ before anything is marked. Each plan overwrites that state, so one planner
 * cannot serve two threads at once.
 */
#include "src/autoplay/route_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/scene_object.h"
#include "engine/physics/collider.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/item_h_mover.h"
#include "src/stage/item_handler.h"
#include "src/stage/item_lazer.h"
#include "src/stage/item_walk_ball.h"
#include "src/stage/stage.h"
#include "src/stage/stage_group_info.h"

namespace {

constexpr float Rad = TripManager::PlayerRad;
// A cell the robot would crash in (see CrashAt).
constexpr float Crash = 1e5f;
// Most a cell of the margin band costs, next to the obstacle.
constexpr float NearCost = 4.0f;
// Worth some 33 lane changes, and more than a margin cell's 4 at most, yet tiny beside a crash.
constexpr float CoinValue = 10.0f;
// A started group pays twice: finishing it is what makes balls.
constexpr float StartedGroupMul = 2.0f;
// Coins are counted as caught only well inside their pick-up reach.
constexpr float CoinReach = 0.4f;
constexpr float LaneChangeCost = 0.3f;
// Ending near the middle leaves room for what comes next.
constexpr float EndOffCentreCost = 0.4f;

// A sliding post's state `frames` frames on, by its own rule. Once it has turned at its
// right end it is back in exactly that state (the turn puts it on the end) every period, so
// whole periods are skipped.
ItemHMover::Slide SlideAhead(ItemHMover::Slide s, float minX, float maxX, float dt,
                             long long frames) {
  // The exact comparison works because the turn puts x on maxX itself, not near it.
  auto turned = [&](const ItemHMover::Slide& n) { return n.dir < 0 && n.x == maxX; };
  long long firstTurn = -1;
  for (long long f = 0; f < frames; ++f) {
    s = ItemHMover::SlideAfter(s, minX, maxX, dt);
    if (!turned(s)) continue;
    if (firstTurn < 0) {
      firstTurn = f;
      continue;
    }
    // With turns at f = 10 and f = 50 and 1000 frames asked for, the period is 40 and 949 frames
    // are left; 949 % 40 = 29 steps give the same state.
    long long period = f - firstTurn, left = frames - 1 - f;
    for (long long k = left % period; k > 0; --k) s = ItemHMover::SlideAfter(s, minX, maxX, dt);
    return s;
  }
  return s;
}

}  // namespace

// Blends the two rows around the frame: halfway between rows at x 1 and 2 it gives 1.5. Frames
// before the first row or past the last are held at that row's x, and an empty route gives 0.
float RoutePlanner::Route::RowFrameX(float frame) const {
  if (x.empty()) return 0;
  float r = std::clamp(frame / float(RowFrames), 0.0f, float(x.size() - 1));
  size_t i = size_t(r);
  if (i + 1 >= x.size()) return x.back();
  float t = r - float(i);
  return x[i] + (x[i + 1] - x[i]) * t;
}

RoutePlanner::Rider RoutePlanner::Rider::Of(const PlayerMover& bot) {
  return {bot.position().x, bot.forward(), bot.speedModFinish(), bot.botInfo};
}

// Half-open range [first, last) of the frames whose z lies in zLo..zHi. The binary search needs z_
// in ascending order; nothing in reach gives an empty range.
std::pair<int, int> RoutePlanner::FramesNear(float zLo, float zHi) const {
  auto lo = std::lower_bound(z_.begin(), z_.end(), zLo);
  auto hi = std::upper_bound(lo, z_.end(), zHi);
  return {int(lo - z_.begin()), int(hi - z_.begin())};
}

// Falls from 2e5 at row 0 to just above 1e5 at the last row. It must not drop below Crash, because
// Search recognises a crashed cell by cost_ >= Crash.
float RoutePlanner::CrashAt(int row) const {
  // Earlier crashes weigh more, so that a route with no way out at least puts the crash off
  // and leaves later plans a chance.
  return Crash * (2.0f - float(row) / float(rows_));
}

// Half-open range of the rows whose own frame is within Slack frames of f, so an obstacle also
// counts if the robot runs a little early or late. With RowFrames 4 and Slack 2, frame 9 would
// give first 10 / 4 = 2 and last 11 / 4 + 1 = 3: row 2 alone.
std::pair<int, int> RoutePlanner::RowsNear(int f) const {
  int first = std::max(0, (f - Slack + RowFrames - 1) / RowFrames);
  int last = std::min(rows_, (f + Slack) / RowFrames + 1);
  return {first, last};
}

// Lanes strictly between lo and hi crash; outside, the cost falls in a straight line from NearCost
// to 0 at nearLo and nearHi. With nearLo 0.5 and lo 1, a lane at 0.75 costs 4 * 0.25 / 0.5 = 2.
void RoutePlanner::MarkLanes(int row, float lo, float hi, float nearLo, float nearHi) {
  float crash = CrashAt(row);
  int first = std::max(0, int(std::ceil((nearLo - left_) / LaneStep)));
  int last = std::min(lanes_ - 1, int(std::floor((nearHi - left_) / LaneStep)));
  for (int i = first; i <= last; ++i) {
    float x = LaneX(i);
    float c;
    if (x > lo && x < hi)
      c = crash;
    else if (x <= lo)
      c = NearCost * (x - nearLo) / std::max(lo - nearLo, 1e-3f);
    else
      c = NearCost * (nearHi - x) / std::max(nearHi - hi, 1e-3f);
    float& cell = Cost(row, i);
    // The larger cost wins instead of the sum, so one obstacle marked for several frames does not
    // grow dearer.
    cell = std::max(cell, c);
  }
}

// Like MarkLanes, for shapes that are not boxes: `clear` gives the distance from a point to the
// obstacle at frame f. It is asked once per lane, at the robot's z in that frame, and the answer
// goes into each row near f.
template <class Clear>
void RoutePlanner::MarkClear(int f, float xLo, float xHi, const Clear& clear) {
  auto [first, last] = RowsNear(f);
  float z = z_[size_t(f)];
  int lo = std::max(0, int(std::ceil((xLo - left_) / LaneStep)));
  int hi = std::min(lanes_ - 1, int(std::floor((xHi - left_) / LaneStep)));
  for (int i = lo; i <= hi; ++i) {
    // Room left beyond the robot's edge and the hard margin.
    float room = clear(glm::vec2(LaneX(i), z)) - Rad - HardMargin;
    if (room >= SoftMargin) continue;
    for (int row = first; row < last; ++row) {
      // Negative room is a crash; half of SoftMargin left costs 4 * 0.5 = 2.
      float c = room < 0 ? CrashAt(row) : NearCost * (1.0f - room / SoftMargin);
      float& cell = Cost(row, i);
      cell = std::max(cell, c);
    }
  }
}

// Marks a box centred on (cx, cz) with half sizes hx and hz, as the robot meets it in frame f. The
// box is grown by the robot's radius and the hard margin, so the robot can be treated as a point.
void RoutePlanner::MarkBox(int f, float cx, float cz, float hx, float hz) {
  float dz = std::abs(z_[size_t(f)] - cz);
  float reachZ = hz + Rad + HardMargin, reachX = hx + Rad + HardMargin;
  if (dz >= reachZ + SoftMargin) return;
  bool hit = dz < reachZ;
  auto [first, last] = RowsNear(f);
  for (int row = first; row < last; ++row) {
    if (hit)
      MarkLanes(row, cx - reachX, cx + reachX, cx - reachX - SoftMargin, cx + reachX + SoftMargin);
    else
      MarkLanes(row, cx, cx, cx - reachX, cx + reachX);
  }
}

void RoutePlanner::AddCoin(const ItemHandler& coin, const glm::vec3& at, float value) {
  // The row in which the robot is nearest the coin along the road: the robot's z grows
  // from row to row, so the nearest is beside where the coin's z would go.
  auto rowZ = [&](int row) { return z_[size_t(row * RowFrames)]; };
  // Row 0 is left out, since the robot's lane there is already settled. mid stays below rows_, so
  // rowZ never reads past the last row.
  int lo = 1, hi = rows_;  // the first row at or past the coin, in [1, rows_]
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (rowZ(mid) < at.z)
      lo = mid + 1;
    else
      hi = mid;
  }
  int best = -1;
  // A coin half a unit or more from both neighbouring rows is dropped, which also drops coins
  // behind the robot or beyond the window.
  float bestDz = 0.5f;
  for (int row = std::max(1, lo - 1); row <= std::min(rows_ - 1, lo); ++row) {
    float dz = std::abs(rowZ(row) - at.z);
    if (dz < bestDz) {
      bestDz = dz;
      best = row;
    }
  }
  if (best < 0) return;
  // Kept so that Search can tell afterwards which coins the chosen route picks up.
  coinCells_.push_back({best, at.x, &coin});
  // Nearer coins count for more: in row 20 of 40 a value of 10 becomes 7.5.
  value *= 1.0f - 0.5f * float(best) / float(rows_);
  int first = std::max(0, int(std::floor((at.x - CoinReach - left_) / LaneStep)));
  int last = std::min(lanes_ - 1, int(std::ceil((at.x + CoinReach - left_) / LaneStep)));
  // Gains add up, unlike costs, so a lane that catches two coins in one row is paid for both.
  for (int i = first; i <= last; ++i)
    if (std::abs(LaneX(i) - at.x) < CoinReach) gain_[size_t(best * lanes_ + i)] += value;
}

// Marks one obstacle in cost_, by the first branch that fits. The kinds with a rule of their own
// come before the plain collider case, which takes its boxes as standing still for the whole
// window.
void RoutePlanner::AddItem(IMapItem& item, float frameTime, double now, long long itemsAhead) {
  const int frames = Frames();
  const float reach = Rad + HardMargin + SoftMargin;
  if (auto* wb = dynamic_cast<ItemWalkBall*>(&item)) {
    glm::vec3 a = wb->APos(), b = wb->BPos();
    // Beyond this distance the room is at least SoftMargin and costs nothing, so frames and lanes
    // outside it can be skipped.
    float pad = std::max(wb->tumbaCollisionRad, wb->ballCollisionRad) + reach;
    auto [first, last] = FramesNear(std::min(a.z, b.z) - pad, std::max(a.z, b.z) + pad);
    float xLo = std::min(a.x, b.x) - pad, xHi = std::max(a.x, b.x) + pad;
    ItemWalkBall::Shape shape = wb->shape();
    for (int f = first; f < last; ++f) {
      // The ball moves, so its place is worked out for the moment the robot reaches each frame.
      glm::vec3 at = wb->BallPosAt(now + double(f) * frameTime);
      MarkClear(f, xLo, xHi, [&](glm::vec2 p) { return shape.Clearance(p, at); });
    }
    return;
  }
  if (auto* lz = dynamic_cast<ItemLazer*>(&item)) {
    glm::vec3 a = lz->APos(), b = lz->BPos();
    float pad = std::max(lz->tumbaCollisionRad, ItemLazer::BeamHalfWidth) + reach;
    auto [first, last] = FramesNear(std::min(a.z, b.z) - pad, std::max(a.z, b.z) + pad);
    float xLo = std::min(a.x, b.x) - pad, xHi = std::max(a.x, b.x) + pad;
    ItemLazer::Shape shape = lz->shape();
    for (int f = first; f < last; ++f)
      MarkClear(f, xLo, xHi, [&](glm::vec2 p) { return shape.Clearance(p); });
    return;
  }
  auto colliders = item.sceneObject().GetComponentsInChildren<eng::Collider>();
  if (auto* mover = dynamic_cast<ItemHMover*>(&item); mover && !colliders.empty()) {
    // Step the post by its own rule, frame by frame, turning where it turns.
    eng::Bounds bb = eng::BoundsOf(colliders.front()->GetWorldShape());
    float hx = 0.5f * (bb.max.x - bb.min.x), hz = 0.5f * (bb.max.z - bb.min.z);
    // The collider's centre may be off the sliding point; this offset turns a predicted slide.x
    // into the box's centre.
    float ox = 0.5f * (bb.min.x + bb.max.x) - mover->mCurPoint;
    float cz = 0.5f * (bb.min.z + bb.max.z);
    // The item's state may be older than `now`; itemsAhead frames bring it up to date before frame
    // 0 is marked.
    ItemHMover::Slide slide =
        SlideAhead(mover->slide(), mover->mMinX, mover->mMaxX, frameTime, itemsAhead);
    for (int f = 0; f < frames; ++f) {
      MarkBox(f, slide.x + ox, cz, hx, hz);
      // Each state follows from the one before, so the post is stepped in every frame, even where
      // MarkBox finds it too far away to mark.
      slide = ItemHMover::SlideAfter(slide, mover->mMinX, mover->mMaxX, frameTime);
    }
    return;
  }
  if (!colliders.empty()) {
    for (eng::Collider* c : colliders) {
      eng::Bounds bb = eng::BoundsOf(c->GetWorldShape());
      glm::vec3 mid = 0.5f * (bb.min + bb.max), half = 0.5f * (bb.max - bb.min);
      float pad = half.z + reach;
      auto [first, last] = FramesNear(mid.z - pad, mid.z + pad);
      for (int f = first; f < last; ++f) MarkBox(f, mid.x, mid.z, half.x, half.z);
    }
    return;
  }
  // Anything else that tests contact itself: ask it about each lane of each row.
  UpdateData probe;
  // A wider robot stands in for the hard margin; these items get no soft band.
  probe.playerRad = Rad + HardMargin;
  for (int row = 0; row < rows_; ++row)
    for (int i = 0; i < lanes_; ++i) {
      probe.playerPos = {LaneX(i), z_[size_t(row * RowFrames)]};
      if (item.XCollision(probe))
        MarkLanes(row, LaneX(i) - 0.01f, LaneX(i) + 0.01f, LaneX(i), LaneX(i));
    }
}

RoutePlanner::Route RoutePlanner::Plan(const Stage& stage, const Rider& rider, float frameTime,
                                       double now) {
  return Plan(stage, stage.instancedItemList(), rider, frameTime, now, now);
}

// Plans from items whose state was read at `itemsAt`, which may lie before `now`.
RoutePlanner::Route RoutePlanner::Plan(const Stage& stage, std::span<const ItemHandlerPtr> items,
                                       const Rider& rider, float frameTime, double now,
                                       double itemsAt) {
  rows_ = Rows;
  // Where the robot will be along the road, by its own speed-up rule.
  z_.resize(size_t(Frames()));
  PlayerMover::Forward f = rider.forward;
  for (float& z : z_) {
    // Stored before the step, so z_[0] is where the robot is now.
    z = f.z;
    f = PlayerMover::ForwardAfter(rider.info, f, rider.finishMul, frameTime);
  }
  // Items read 0.5 s ago at 1/60 s a frame are 30 frames behind. frameTime must be above zero, as
  // it divides here.
  return Search(stage, items, rider.x, frameTime, now, std::lround((now - itemsAt) / frameTime));
}

// Plans as many rows as it takes to reach z `to`, but at most MaxRows, so a robot that hardly
// moves still ends the loop.
RoutePlanner::Route RoutePlanner::PlanTo(const Stage& stage, const Rider& rider, float frameTime,
                                         double now, float to) {
  z_.clear();
  PlayerMover::Forward f = rider.forward;
  for (int frame = 0;; ++frame) {
    z_.push_back(f.z);
    int row = frame / RowFrames;
    if (frame % RowFrames == 0 && (f.z >= to || row + 1 >= MaxRows)) {
      rows_ = row + 1;
      break;
    }
    f = PlayerMover::ForwardAfter(rider.info, f, rider.finishMul, frameTime);
  }
  // The last row brought only its first frame, while AddItem reads z_ for all Frames(). f still
  // holds the z pushed last, so here the step comes before the push.
  while (z_.size() < size_t(Frames())) {
    f = PlayerMover::ForwardAfter(rider.info, f, rider.finishMul, frameTime);
    z_.push_back(f.z);
  }
  return Search(stage, stage.instancedItemList(), rider.x, frameTime, now, 0);
}

RoutePlanner::Route RoutePlanner::Search(const Stage& stage, std::span<const ItemHandlerPtr> items,
                                         float x, float frameTime, double now,
                                         long long itemsAhead) {
  Route route;
  left_ = stage.LeftBorder;
  // Both borders count as lanes: a road 6 wide with a step of 0.25 has 25. The 1e-3 keeps rounding
  // from losing the last one.
  lanes_ = std::max(1, int(std::floor((stage.RightBorder - left_) / LaneStep + 1e-3f)) + 1);
  float nearZ = z_.front() - 2.0f, farZ = z_.back() + 2.0f;
  route.unseenZ = std::numeric_limits<float>::infinity();

  size_t cells = size_t(rows_ * lanes_);
  cost_.assign(cells, 0.0f);
  gain_.assign(cells, 0.0f);
  coinCells_.clear();
  for (const auto& h : items) {
    IMapItem* item = h->go.Get();
    if (!item) continue;
    MAP_ITEM_TYPE type = item->itemType();
    if (type == MAP_ITEM_TYPE::COIN || type == MAP_ITEM_TYPE::JEWEL) {
      float value = CoinValue;
      if (auto g = h->group(); g && g->CurrCount < g->MaxCount) value *= StartedGroupMul;
      AddCoin(*h, item->pos(), value);
      continue;
    }
    if (type != MAP_ITEM_TYPE::BLOCK) continue;
    // Lasers and walking balls stretch between two posts, so their z range comes from both ends;
    // other blocks use their own z.
    float lo = h->pos.z, hi = h->pos.z;
    if (auto* lz = dynamic_cast<ItemLazer*>(item)) {
      lo = std::min(lz->APos().z, lz->BPos().z);
      hi = std::max(lz->APos().z, lz->BPos().z);
    } else if (auto* wb = dynamic_cast<ItemWalkBall*>(item)) {
      lo = std::min(wb->APos().z, wb->BPos().z);
      hi = std::max(wb->APos().z, wb->BPos().z);
    }
    // The nearest block beyond the window sets when a new plan is due: one at z 60 gives 58, and
    // AutoplayDriver::PlanDue asks again once endZ plus the way travelled gets there. Infinity
    // means none was seen.
    if (lo > farZ) route.unseenZ = std::min(route.unseenZ, lo - 2.0f);
    if (hi < nearZ || lo > farZ) continue;
    AddItem(*item, frameTime, now, itemsAhead);
  }

  // Cheapest path from the robot's lane, a few lanes sideways at most per row. Lanes not
  // reached keep a cost far above any crash, so no test for them is needed.
  const float unreached = 1e30f;
  // How many lanes one row allows: 12 units a second over 4 frames of 1/60 s is 0.8 units, or 3
  // lanes of 0.25. At least one, or the route could never turn.
  int shift = std::max(1, int(MaxSideSpeed * float(RowFrames) * frameTime / LaneStep + 1e-3f));
  int start = std::clamp(int(std::lround((x - left_) / LaneStep)), 0, lanes_ - 1);
  total_.assign(cells, unreached);
  from_.assign(cells, 0);
  // Only the robot's own lane is open in row 0, so every path starts there.
  total_[size_t(start)] = cost_[size_t(start)];
  for (int row = 1; row < rows_; ++row) {
    const float* prev = &total_[size_t((row - 1) * lanes_)];
    float* cur = &total_[size_t(row * lanes_)];
    int* from = &from_[size_t(row * lanes_)];
    for (int o = -shift; o <= shift; ++o) {
      float step = LaneChangeCost * float(std::abs(o));
      // These bounds keep j + o inside the previous row.
      for (int j = std::max(0, -o); j < std::min(lanes_, lanes_ - o); ++j) {
        float t = prev[j + o] + step;
        bool better = t < cur[j];
        cur[j] = better ? t : cur[j];
        from[j] = better ? j + o : from[j];
      }
    }
    const float* c = &cost_[size_t(row * lanes_)];
    const float* g = &gain_[size_t(row * lanes_)];
    // Added once the best way into each lane is known, since the cell's own cost is the same
    // whichever lane the path came from.
    for (int j = 0; j < lanes_; ++j) cur[j] += c[j] - g[j];
  }
  int end = start;
  float bestEnd = unreached;
  for (int j = 0; j < lanes_; ++j) {
    float t = total_[size_t((rows_ - 1) * lanes_ + j)] + EndOffCentreCost * std::abs(LaneX(j));
    if (t < bestEnd) {
      bestEnd = t;
      end = j;
    }
  }
  route.x.assign(size_t(rows_), 0.0f);
  route.crashZ = std::numeric_limits<float>::infinity();
  bool crash = false;
  // Walks from the last row back to the first, so crashZ ends up at the earliest crash. The test
  // reads cost_, not total_, because coins lower the totals.
  for (int row = rows_ - 1, j = end; row >= 0; --row) {
    route.x[size_t(row)] = LaneX(j);
    if (cost_[size_t(row * lanes_ + j)] >= Crash) {
      crash = true;
      route.crashZ = z_[size_t(row * RowFrames)];
    }
    if (row > 0) j = from_[size_t(row * lanes_ + j)];
  }
  // The robot's true x replaces the lane it was rounded to, so the route starts exactly where it
  // is.
  route.x[0] = x;
  route.clear = !crash;
  route.endZ = z_[size_t((rows_ - 1) * RowFrames)];
  for (const CoinCell& c : coinCells_)
    if (std::abs(route.x[size_t(c.row)] - c.x) < CoinReach) route.coins.push_back(c.coin);
  return route;
}
