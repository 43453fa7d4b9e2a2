#pragma once
// The player's vehicle in a round: it speeds up by itself to its cruising speed, the finger's
// drag steers it across the road, and after the finish it coasts, brakes and stops.
#include <string>

#include "src/config/bot_info.h"
#include "src/core/g_model.h"
#include "src/gameplay/game_button.h"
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
