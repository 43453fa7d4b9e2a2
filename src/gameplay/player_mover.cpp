/*
 * Steers the vehicle by finger velocity and drives it forward by itself. The pad's notifications
 * adjust the steering value between frames, and Update turns it into movement. ForwardAfter holds
 * the speed rule without touching any object, so PlayerModel steps by the same one. A finish
 * starts a timed stop that ends in a freeze and the event that opens the fight.
 */
#include "src/gameplay/player_mover.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/object/scene.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/m_task.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/game_pad.h"
#include "src/gameplay/road_manager.h"
#include "src/stage/stage.h"

void PlayerMover::Awake() { anima = sceneObject().GetComponentInChildren<eng::Animator>(true); }

void PlayerMover::Start() {
  if (!di()) {
    SetEnabled(false);
    return;
  }
  botInfo = ConfDB::bot;
  if (auto* pad = di()->GamePad.Get())
    pad->AddOnButtonTouchVel(IGamepad::TouchVelHandler::Bind<&PlayerMover::OnInput>(*this));
  Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) { SetStoppedDist(FinishStopDist); });
  Eve().OnPlayerImpact.AddListener(this, [this](EmtyDataPtr) {
    CrossFade(eng::Random::value() < 0.5f ? "stumble_hit_to_head" : "stumble_fall_flat", 0.05f);
    isFreez = true;
  });
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) { isFreez = true; });
}

void PlayerMover::Update() {
  // Without a road manager the road has no height.
  ppos.y = (di() && roadMgr()) ? di()->GetUpOffset(ppos.z) : 0.0f;
  // Placed before the pause and freeze checks, so a SetPos still shows while the vehicle stands.
  // The object therefore shows the position reached by the previous step.
  transform().SetPosition(ppos);
  if (G::isPause || G::deltaTime() > MaxFrameTime || isFreez) return;
  float dt = eng::Time::smoothDeltaTime();
  LateralStep(dt);
  ForwardStep(dt);
}

void PlayerMover::OnInput(GAME_BUTTON btn, bool, float vel) {
  if (btn != GAME_BUTTON::MAIN) return;
  // Takes half of the difference per notification, which smooths jerky drags: from 0, two readings
  // of 1 give 0.5 and then 0.75. Between notifications the last value goes on steering.
  shiftDir_ = shiftDir_ + (vel - shiftDir_) * 0.5f;
}

void PlayerMover::LateralStep(float dt) {
  ppos.x += mul * shiftDir_ * dt;
  if (const Stage* s = stage()) ppos.x = std::clamp(ppos.x, s->LeftBorder, s->RightBorder);
}

PlayerMover::Forward PlayerMover::ForwardAfter(const BotInfo& info, Forward now, float finishMul,
                                               float dt) {
  Forward next;
  next.base01 = std::clamp(now.base01 + info.BaseAccel * dt, 0.0f, 1.0f);
  float target = info.LongTapVSpeedAdd + info.BaseSpeed * next.base01;
  // With a target of 7, a speed of 5, a tension of 5 and dt 0.02 the speed becomes 5.2. The finish
  // multiplier goes into the stored speed, so while braking it compounds from step to step.
  next.speed = (now.speed + info.ShiftTension * (target - now.speed) * dt) * finishMul;
  next.z = now.z + next.speed * dt;
  return next;
}

void PlayerMover::ForwardStep(float dt) {
  // Repeated from Update because this step can also be called directly.
  if (isFreez) return;
  Forward next = ForwardAfter(botInfo, forward(), speedMod_FinishMul01, dt);
  mSpeedBase01 = next.base01;
  levelSpeed_ = next.speed;
  ppos.z = next.z;
}

void PlayerMover::SetStoppedDist(float stoppedDist) {
  stoppedPos_ = ppos.z + stoppedDist;
  MTask::Run(
      this, CoastTime, BrakeTime, [this](float t) { speedMod_FinishMul01 = 1 - t; },
      [this] {
        isFreez = true;
        speedMod_FinishMul01 = 0;
        Eve().OnPlayerStopped2Fight.FireEvent(nullptr);
      });
}

void PlayerMover::Run() {
  isFreez = false;
  CrossFade("Run", 0.1f);
}

void PlayerMover::CrossFade(const std::string& state, float seconds) {
  if (anima) anima->CrossFade(state, seconds);
}
