#include "src/autoplay/autoplay_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "src/boss/battle_manager.h"
#include "src/boss/fire_color_ball.h"
#include "src/boss/player_fight.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/stage.h"

namespace {

// The finger stays this far from the screen's sides.
constexpr float EdgePx = 24.0f;
// Frames ahead on the route the robot aims at.
constexpr float AimFrames = 2.0f;
// Sideways speed the drag may ask for while catching up with the route.
constexpr float MaxSideSpeed = 14.0f;

// A thrown ball's speed until one in flight shows the template's own.
float DefaultBallSpeed() {
  static const float speed = FireColorBall().speed;
  return speed;
}

}  // namespace

AutoplayDriver::Window AutoplayDriver::WindowOf(const Stage& stage) {
  const auto& items = stage.instancedItemList();
  if (items.empty()) return {};
  return {items.front().get(), items.back().get(), items.size()};
}

bool AutoplayDriver::PlanDue(const Stage& stage, float x, float z) const {
  if (route_.x.empty()) return true;
  if (sincePlan_ >= (route_.clear ? keepPlanFrames : replanEvery)) return true;
  if (WindowOf(stage) != window_) return true;
  if (std::abs(x - route_.RowFrameX(float(sincePlan_))) > offRoute) return true;
  // The planner's window has moved on as far as the robot has.
  return route_.endZ + (z - planZ_) >= route_.unseenZ;
}

PlayerMover* AutoplayDriver::Bot(IPlayerModel* model) {
  // A new round's player may take the place of the last: a dead handle is looked up again.
  if (model != botModel_ || !bot_) {
    botModel_ = model;
    bot_ = dynamic_cast<PlayerMover*>(model);
  }
  return bot_.Get();
}

void AutoplayDriver::Reset() {
  down_ = liftNext_ = tapping_ = false;
  frame_ = 0;
  sincePlan_ = 0;
  route_ = {};
  window_ = {};
  lastTap_ = -1e9;
  waitSince_ = -1;
  pivotFrame_ = -1;
  ballRadius_ = 0;
}

bool AutoplayDriver::Fight(GameContext& ctx, PlayerMover& bot, float step) {
  auto* fight = bot.sceneObject().GetComponent<PlayerFight>();
  BattleManager* battle = ctx.BattleManager.Get();
  BallsManager* balls = ctx.BallsManager.Get();
  IPlayerModel* player = ctx.PlayerModel.Get();
  if (!fight || !battle || !balls || !player || !fight->stopped2Fight() || fight->playerKilled())
    return false;
  IBoss* boss = battle->Boss();
  const auto* model = dynamic_cast<const eng::Component*>(boss);
  if (!model || boss->CurrHP() <= 0 || balls->CurrCount <= 0) return false;

  // The pivot bobs: whatever it moved in a frame it may move again before the launch.
  glm::vec3 pivot = boss->GetPivot();
  float drift = pivotFrame_ == frame_ - 1 ? glm::length(pivot - lastPivot_) : 0.0f;
  lastPivot_ = pivot;
  pivotFrame_ = frame_;

  // The balls on their way, and what they show of the template's speed and size.
  int inFlight = 0;
  float speed = DefaultBallSpeed();
  for (FireColorBall* ball : bot.scene().FindAll<FireColorBall>()) {
    if (ball->speed <= 0) continue;  // it has met something
    ++inFlight;
    speed = ball->speed;
    if (auto* c = ball->sceneObject().GetComponent<eng::Collider>())
      ballRadius_ = c->GetWorldShape().radius;
  }
  // Balls enough for the boss's last hit points are on their way: keep the rest.
  if (float(inFlight) >= boss->CurrHP()) {
    waitSince_ = -1;
    return false;
  }
  double now = G::time();
  // A press within the throw period of the last one is dropped by the fight.
  if (now <= lastTap_ + PlayerFight::ShootPeriod + 0.5 * step) return false;

  timing_.Read(model->sceneObject());
  float radius = (ballRadius_ > 0 ? ballRadius_ : assumedBallRadius) +
                 drift * float(ThrowTiming::LaunchFrames(step) + 1);
  ThrowTiming::Flight f = ThrowTiming::Thrown(player->position(), pivot, speed, radius, now, step);
  if (!timing_.Clear(f)) {
    if (waitSince_ < 0) waitSince_ = now;
    if (now - waitSince_ < maxThrowWait) return false;
    ++forcedTaps_;
  }
  waitSince_ = -1;
  lastTap_ = now;
  ++taps_;
  return true;
}

void AutoplayDriver::OnPlatformEvents(eng::Engine& engine) {
  ++frame_;
  eng::Input& in = engine.input();
  float w = float(engine.screen().width);
  float y = float(engine.screen().height) * 0.4f;
  GameContext* ctx = GameContext::Instance;
  if (!ctx || !G::isRoundStarted || w <= 2 * EdgePx) return;
  if (liftNext_ || tapping_) {
    in.FingerUp(FingerId, {fingerX_, y});
    down_ = liftNext_ = tapping_ = false;
    return;
  }
  PlayerMover* bot = Bot(ctx->PlayerModel.Get());
  TripManager* trip = ctx->TripManager.Get();
  if (bot && trip && trip->IsFinished()) {
    // Past the line the road itself takes the robot to the middle. A finger held now would
    // throw by itself every throw period once the robot stops: it comes up, and only taps
    // follow.
    if (down_) {
      in.FingerUp(FingerId, {fingerX_, y});
      down_ = false;
    } else if (Fight(*ctx, *bot, G::deltaTime())) {
      fingerX_ = w * 0.5f;
      in.FingerDown(FingerId, {fingerX_, y});
      tapping_ = true;
    }
    return;
  }
  if (!down_) {
    fingerX_ = pressX_ > 0 ? pressX_ : w * 0.5f;
    pressX_ = 0;
    in.FingerDown(FingerId, {fingerX_, y});
    down_ = true;
    return;
  }
  Stage* stage = ctx->CurrStage.get();
  if (!bot || !stage || bot->mul <= 0 || bot->isFrozen()) return;
  float dt = GSV::DTIME();
  if (dt <= 0) return;

  ++sincePlan_;
  glm::vec3 at = bot->position();
  float x = at.x;
  if (PlanDue(*stage, x, at.z)) {
    route_ = planner_.Plan(*stage, RoutePlanner::Rider::Of(*bot), dt, G::time());
    window_ = WindowOf(*stage);
    planZ_ = at.z;
    sincePlan_ = 0;
    ++replans_;
    if (!route_.clear) ++blockedPlans_;
  }
  targetX_ = route_.RowFrameX(float(sincePlan_) + AimFrames);
  float v = std::clamp((targetX_ - x) / (AimFrames * dt), -MaxSideSpeed, MaxSideSpeed);
  // The mover takes the mean of its last steering value and the drag: ask for what makes
  // the mean the speed wanted.
  float s = bot->shiftDir();
  float d = (2.0f * v / bot->mul - s) * w;
  float next = fingerX_ + d;
  if (next < EdgePx || next > w - EdgePx) {
    // Out of screen: lift, and put the finger down on the other side.
    liftNext_ = true;
    pressX_ = d > 0 ? EdgePx + 1 : w - EdgePx - 1;
    next = std::clamp(next, EdgePx, w - EdgePx);
  } else if (std::abs(v) < 0.2f && std::abs(s) * bot->mul < 0.2f &&
             std::abs(fingerX_ - 0.5f * w) > 0.25f * w) {
    // Nothing to steer: take the finger back to the middle while it costs nothing.
    liftNext_ = true;
    pressX_ = 0.5f * w;
  }
  fingerX_ = next;
  in.FingerMove(FingerId, {fingerX_, y});
}
