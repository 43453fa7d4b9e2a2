#include "src/autoplay/autoplay_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/object/scene_object.h"
#include "engine/physics/collider.h"
#include "src/core/g.h"
#include "src/core/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/item_h_mover.h"
#include "src/stage/item_lazer.h"
#include "src/stage/item_walk_ball.h"
#include "src/stage/map_item.h"
#include "src/stage/stage.h"

namespace {

constexpr float LaneStep = 0.2f;
constexpr float LookAhead = 24.0f;
// Extra room kept from an obstacle on each side, beyond the robot's own radius.
constexpr float Margin = 0.45f;
constexpr float EdgePx = 24.0f;

// The x of a sliding post t seconds from now: it bounces between its turning points.
float MoverXAt(const ItemHMover& m, float t) {
  float lo = m.mMinX, hi = m.mMaxX, span = hi - lo;
  if (span <= 0 || m.mDir == 0) return m.mCurPoint;
  // Unfold the bounce onto a line of length 2 x span, walk, and fold back.
  float u = (m.mDir > 0 ? m.mCurPoint - lo : 2 * span - (m.mCurPoint - lo)) + std::abs(m.mDir) * t;
  u = std::fmod(u, 2 * span);
  return lo + (u <= span ? u : 2 * span - u);
}

}  // namespace

void AutoplayDriver::Reset() {
  down_ = liftNext_ = false;
  frame_ = 0;
}

void AutoplayDriver::Replan() {
  GameContext* ctx = GameContext::Instance;
  Stage* stage = ctx ? ctx->CurrStage.get() : nullptr;
  IPlayerModel* bot = ctx ? ctx->PlayerModel.Get() : nullptr;
  if (!stage || !bot) return;
  ++replans_;
  glm::vec3 p = bot->position();
  float left = stage->LeftBorder, right = stage->RightBorder;
  int lanes = std::max(1, int(std::floor((right - left) / LaneStep)) + 1);
  score_.assign(size_t(lanes), 0.0f);
  auto laneX = [&](int i) { return left + float(i) * LaneStep; };

  for (const auto& h : stage->instancedItemList()) {
    IMapItem* item = h->go.Get();
    if (!item) continue;
    glm::vec3 ip = item->pos();
    float dz = ip.z - p.z;
    // Items with two posts reach from post A to post B.
    float farZ = ip.z;
    if (auto* lz = dynamic_cast<ItemLazer*>(item)) farZ = std::max(lz->APos().z, lz->BPos().z);
    if (auto* wb = dynamic_cast<ItemWalkBall*>(item)) farZ = std::max(wb->APos().z, wb->BPos().z);
    // Passed items no longer matter.
    if (farZ - p.z < -0.6f || dz > LookAhead) continue;
    MAP_ITEM_TYPE type = item->itemType();
    if (type == MAP_ITEM_TYPE::COIN || type == MAP_ITEM_TYPE::JEWEL) {
      float w = 10.0f / (1.0f + std::max(dz, 0.0f));
      for (int i = 0; i < lanes; ++i)
        if (std::abs(laneX(i) - ip.x) < 0.5f) score_[size_t(i)] += w * w;
      continue;
    }
    if (type != MAP_ITEM_TYPE::BLOCK) continue;
    float danger = 1000.0f / (1.0f + std::max(dz, 0.0f));
    auto colliders = item->sceneObject().GetComponentsInChildren<eng::Collider>();
    if (auto* mover = dynamic_cast<ItemHMover*>(item); mover && !colliders.empty()) {
      // A sliding post: where it will be when the robot gets there, give or take a little.
      eng::Bounds b = eng::BoundsOf(colliders.front()->GetWorldShape());
      float half = 0.5f * (b.max.x - b.min.x) + Margin + TripManager::PlayerRad;
      float arrive = std::max(dz, 0.0f) / std::max(bot->levelSpeed(), 1.0f);
      for (float t = arrive - 0.2f; t <= arrive + 0.2f; t += 0.05f) {
        float x = MoverXAt(*mover, std::max(t, 0.0f));
        for (int i = 0; i < lanes; ++i)
          if (std::abs(laneX(i) - x) < half) score_[size_t(i)] -= danger * 0.2f;
      }
      continue;
    }
    if (auto* wb = dynamic_cast<ItemWalkBall*>(item)) {
      // A rolling ball: its posts stand still, the ball is where it will be when the robot
      // reaches each point of its path.
      glm::vec3 a = wb->APos(), b = wb->BPos();
      float post = wb->tumbaCollisionRad + TripManager::PlayerRad + Margin;
      float reach = wb->ballCollisionRad + TripManager::PlayerRad + Margin;
      float speed = std::max(bot->levelSpeed(), 1.0f);
      for (int i = 0; i < lanes; ++i) {
        float x = laneX(i);
        bool hit = std::abs(x - a.x) < post || std::abs(x - b.x) < post;
        for (float z = std::min(a.z, b.z) - 1; !hit && z <= std::max(a.z, b.z) + 1; z += 0.5f) {
          if (z < p.z) continue;
          glm::vec3 ball = wb->BallPosAt(G::time() + double((z - p.z) / speed));
          hit = std::abs(ball.z - z) < reach && std::abs(ball.x - x) < reach;
        }
        if (hit) score_[size_t(i)] -= danger;
      }
      continue;
    }
    if (!colliders.empty()) {
      for (eng::Collider* c : colliders) {
        eng::Bounds b = eng::BoundsOf(c->GetWorldShape());
        if (b.max.z < p.z - 0.5f) continue;
        for (int i = 0; i < lanes; ++i) {
          float x = laneX(i);
          if (x > b.min.x - Margin - TripManager::PlayerRad &&
              x < b.max.x + Margin + TripManager::PlayerRad)
            score_[size_t(i)] -= danger;
        }
      }
      continue;
    }
    // Items that test contact themselves (beams, rolling balls): ask them about the lanes.
    UpdateData probe;
    probe.playerRad = TripManager::PlayerRad + Margin;
    for (int i = 0; i < lanes; ++i) {
      for (float z = ip.z - 1.0f; z <= ip.z + 7.0f; z += 0.5f) {
        probe.playerPos = {laneX(i), z};
        if (item->XCollision(probe)) {
          score_[size_t(i)] -= danger;
          break;
        }
      }
    }
  }
  // Prefer lanes close to where the robot is, so it does not wander without a reason.
  int best = 0;
  float bestScore = -1e30f;
  for (int i = 0; i < lanes; ++i) {
    float s = score_[size_t(i)] - 0.3f * std::abs(laneX(i) - p.x);
    if (s > bestScore) {
      bestScore = s;
      best = i;
    }
  }
  targetX_ = laneX(best);
}

void AutoplayDriver::OnPlatformEvents(eng::Engine& engine) {
  ++frame_;
  eng::Input& in = engine.input();
  const eng::Screen& screen = engine.screen();
  float w = float(screen.width);
  glm::vec2 centre{w * 0.5f, float(screen.height) * 0.4f};
  GameContext* ctx = GameContext::Instance;
  if (!ctx || !G::isRoundStarted) return;
  if (liftNext_) {
    in.FingerUp(FingerId, {fingerX_, centre.y});
    down_ = liftNext_ = false;
    return;
  }
  if (!down_) {
    fingerX_ = centre.x;
    in.FingerDown(FingerId, {fingerX_, centre.y});
    down_ = true;
    return;
  }
  if (frame_ % replanEvery == 0) Replan();
  IPlayerModel* bot = ctx->PlayerModel.Get();
  auto* mover = dynamic_cast<PlayerMover*>(bot);
  if (!bot || !mover || mover->mul <= 0) return;
  float err = targetX_ - bot->position().x;
  // Lateral speed wanted, in units per second; the mover turns finger speed into it.
  float v = std::clamp(err * 10.0f, -10.0f, 10.0f);
  if (std::abs(err) < 0.05f) v = 0;
  float d = v / mover->mul * w;
  fingerX_ += d;
  if (fingerX_ < EdgePx || fingerX_ > w - EdgePx) {
    fingerX_ = std::clamp(fingerX_, EdgePx, w - EdgePx);
    liftNext_ = true;
  }
  in.FingerMove(FingerId, {fingerX_, centre.y});
}
