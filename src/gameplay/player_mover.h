#pragma once
// The player's vehicle in a round: it speeds up by itself to its cruising speed, the finger's
// drag steers it across the road, and after the finish it coasts, brakes and stops.
#include <string>

#include "src/config/bot_info.h"
#include "src/core/game_button.h"
#include "src/gameplay/g_model.h"
#include "src/gameplay/i_player_model.h"

namespace eng {
class Animator;
}

class PlayerMover : public GModel, public IPlayerModel {
public:
  // Full speed for this long after the stop is asked for, then braking for BrakeTime.
  static constexpr float CoastTime = 1.0f;
  static constexpr float BrakeTime = 0.25f;
  static constexpr float FinishStopDist = 4.0f;
  // Frames longer than this (real time) are skipped instead of integrated.
  static constexpr float MaxFrameTime = 0.1f;

  // Steering gain: screen fraction moved per frame times frame time -> world units.
  float mul = 0;

  // The motion along the road: the speed ramp (0..1), the speed and the place.
  struct Forward {
    float base01 = 0;
    float speed = 0;
    float z = 0;
  };
  // One step of dt of the speed-up rule: the ramp climbs by BaseAccel a second, the speed
  // follows the ramp's target with ShiftTension, the finish multiplier brakes it. The mover
  // steps by it and so does everything that looks ahead of the mover.
  static Forward ForwardAfter(const BotInfo& info, Forward now, float finishMul, float dt);

  glm::vec3 position() const override { return ppos; }
  float levelSpeed() const override { return levelSpeed_; }
  float wheelYaw() const override { return 0; }
  float bodyRoll() const override { return 0; }
  float stoppedPos() const override { return stoppedPos_; }
  void SetStoppedDist(float stoppedDist) override;
  void SetPos(const glm::vec3& newPos) override { ppos = newPos; }
  void Run() override;
  void Stop() override { isFreez = true; }

  void OnInput(GAME_BUTTON btn, bool isPressed, float vel);

  bool isFrozen() const { return isFreez; }
  float shiftDir() const { return shiftDir_; }
  float speedModFinish() const { return speedMod_FinishMul01; }
  float speedBase01() const { return mSpeedBase01; }
  Forward forward() const { return {mSpeedBase01, levelSpeed_, ppos.z}; }
  // Tuning: the configuration's bot record when the component starts.
  BotInfo botInfo;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The two steps of a frame, public for the tuning tests.
  void LateralStep(float dt);
  void ForwardStep(float dt);

private:
  void CrossFade(const std::string& state, float seconds);

  eng::Ref<eng::Animator> anima;
  bool isFreez = false;
  glm::vec3 ppos{0.0f};
  float levelSpeed_ = 0;
  float stoppedPos_ = 0;
  float speedMod_FinishMul01 = 1;
  float mSpeedBase01 = 0;
  float shiftDir_ = 0;
};
