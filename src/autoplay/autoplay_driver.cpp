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
#include "src/stage/map_item.h"
#include "src/stage/stage.h"

namespace {

constexpr float LaneStep = 0.2f;
constexpr float LookAhead = 24.0f;
// Extra room kept from an obstacle on each side, beyond the robot's own radius.
constexpr float Margin = 0.45f;
constexpr float EdgePx = 24.0f;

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
    if (dz < -1.0f || dz > LookAhead) continue;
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
  float v = std::clamp(err * 6.0f, -8.0f, 8.0f);
  if (std::abs(err) < 0.05f) v = 0;
  float d = v / mover->mul * w;
  fingerX_ += d;
  if (fingerX_ < EdgePx || fingerX_ > w - EdgePx) {
    fingerX_ = std::clamp(fingerX_, EdgePx, w - EdgePx);
    liftNext_ = true;
  }
  in.FingerMove(FingerId, {fingerX_, centre.y});
}
