/*
 * Steers and drives the robot from held buttons. Bus events only change state: button presses set
 * the direction, the finish starts a timed stop, an impact or death freezes the model. Each
 * unfrozen Update then integrates that state, sideways first and forward second, because the
 * forward step uses the wind-up value the sideways step has just computed. The road height is
 * looked up last, from the new z.
 */
#include "src/gameplay/player_model.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/m_task.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/player_mover.h"
#include "src/stage/stage.h"

void PlayerModel::Start() {
  if (!di()) {
    SetEnabled(false);
    return;
  }
  botInfo = ConfDB::bot;
  Eve().OnButtonPress.AddListener(this, [this](ButtonPress p) { OnButtonPress(p); });
  Eve().OnPlayerFinished.AddListener(
      this, [this](EmtyDataPtr) { SetStoppedDist(PlayerMover::FinishStopDist); });
  Eve().OnPlayerImpact.AddListener(this, [this](EmtyDataPtr) { isFreeze = true; });
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) { isFreeze = true; });
}

void PlayerModel::Update() {
  if (G::isPause || G::deltaTime() > PlayerMover::MaxFrameTime || isFreeze) return;
  prevPos = ppos;
  float dt = G::deltaTime();
  LateralStep(dt);
  ForwardStep(dt);
  // Without a road manager the road has no height.
  ppos.y = (di() && roadMgr()) ? di()->GetUpOffset(ppos.z) : 0.0f;
}

// The latest press of a side wins while both are held. Holding LEFT gives -1, adding RIGHT gives
// 1, and letting RIGHT go returns to -1.
void PlayerModel::OnButtonPress(ButtonPress press) {
  switch (press.btn) {
    case GAME_BUTTON::RIGHT:
      rightButtonPressed = press.isPressed;
      if (press.isPressed) shiftDir_ = 1;
      break;
    case GAME_BUTTON::LEFT:
      leftButtonPressed = press.isPressed;
      if (press.isPressed) shiftDir_ = -1;
      break;
    case GAME_BUTTON::MAIN:
      mainButtonPressed = press.isPressed;
      // MAIN leaves before the side flags are recomputed, so it winds up the extra speed without
      // touching the direction.
      return;
    default:
      return;
  }
  bPressed = leftButtonPressed || rightButtonPressed;
  // A side let go while the other is still held steers to the held side again.
  if (!press.isPressed) shiftDir_ = rightButtonPressed ? 1.0f : leftButtonPressed ? -1.0f : 0.0f;
}

void PlayerModel::LateralStep(float dt) {
  const BotInfo& b = botInfo;
  // Eases towards the wanted direction instead of jumping. With a tension of 5 and dt 0.02 a tenth
  // of the gap closes per step: 0, 0.1, 0.19.
  shiftTarget_ += b.ShiftTension * (shiftDir_ - shiftTarget_) * dt;
  float wind = (bPressed || mainButtonPressed) ? b.LongTapAccel : -b.LongTapDeccel;
  longSpeedMUL01_ = std::clamp(longSpeedMUL01_ + wind * dt, 0.0f, 1.0f);
  // The power bends the linear wind-up. With an exponent of 2, half a wind-up gives only a quarter
  // of the extra speed.
  longSpeedCurved01_ = std::pow(longSpeedMUL01_, b.LongTapPow);
  shiftSpeed_ = (b.ShiftSpeed + b.LongTapHSpeedAdd * longSpeedCurved01_) * shiftTarget_ *
                speedMod_FinishMul01;
  ppos.x += shiftSpeed_ * dt;
  // A border stops the pull at once: it does not go on pressing against the wall.
  if (const Stage* s = stage()) {
    if (ppos.x < s->LeftBorder) {
      ppos.x = s->LeftBorder;
      shiftTarget_ = 0;
    }
    if (ppos.x > s->RightBorder) {
      ppos.x = s->RightBorder;
      shiftTarget_ = 0;
    }
  }
  // fpos trails the real position and the gap between them makes the lean. The frame limit of 0.1
  // s in Update keeps the factor at 1 or below, so the trail cannot overshoot.
  fpos = glm::mix(fpos, ppos, 10 * dt);
  // A robot 0.1 to the right of its trail gives d = 3.5, so a roll of 3.5 and a wheel yaw of 5.25.
  float d = (fpos.x - ppos.x) * -35;
  wheelYaw_ = 1.5f * d;
  bodyRoll_ = d;
}

void PlayerModel::ForwardStep(float dt) {
  if (isFreeze) return;
  // The mover's rule, with the added speed wound up by the held buttons.
  BotInfo tuned = botInfo;
  // Scaled on a copy, since scaling botInfo itself would compound from frame to frame.
  tuned.LongTapVSpeedAdd *= longSpeedCurved01_;
  PlayerMover::Forward next = PlayerMover::ForwardAfter(tuned, {mSpeedBase01, levelSpeed_, ppos.z},
                                                        speedMod_FinishMul01, dt);
  mSpeedBase01 = next.base01;
  levelSpeed_ = next.speed;
  ppos.z = next.z;
}

void PlayerModel::SetStoppedDist(float stoppedDist) {
  stoppedPos_ = ppos.z + stoppedDist;
  MTask::Run(
      this, PlayerMover::CoastTime, BrakeTime, [this](float t) { speedMod_FinishMul01 = 1 - t; },
      [this] {
        isFreeze = true;
        speedMod_FinishMul01 = 0;
        // The thrower waits for this before its first throw: without it the fight never starts.
        Eve().OnPlayerStopped2Fight.FireEvent(nullptr);
      });
}

void PlayerModel::SetPos(const glm::vec3& newPos) {
  // All three move together: a trail left at the old place would read as a violent lean on the
  // next step.
  ppos = fpos = prevPos = newPos;
  wheelYaw_ = bodyRoll_ = 0;
}

void PlayerModel::Stop() {
  mSpeedBase01 = levelSpeed_ = shiftDir_ = shiftSpeed_ = longSpeedCurved01_ = 0;
}
