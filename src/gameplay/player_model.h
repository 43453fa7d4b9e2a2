#pragma once
// The player's vehicle steered by held buttons instead of a drag: a held side button pulls
// the robot across the road, and holding any button winds up extra sideways and forward speed.
// The buttons arrive on the bus (OnButtonPress). It places no scene object itself.
#include "src/config/bot_info.h"
#include "src/core/event/payloads.h"
#include "src/gameplay/g_model.h"
#include "src/gameplay/i_player_model.h"

class PlayerModel : public GModel, public IPlayerModel {
public:
  // After the stop is asked for: full speed for the mover's coast time, then this long braking.
  static constexpr float BrakeTime = 2.0f;

  glm::vec3 position() const override { return ppos; }
  float levelSpeed() const override { return levelSpeed_; }
  float wheelYaw() const override { return wheelYaw_; }
  float bodyRoll() const override { return bodyRoll_; }
  float stoppedPos() const override { return stoppedPos_; }
  void SetStoppedDist(float stoppedDist) override;
  void SetPos(const glm::vec3& newPos) override;
  // The model is never frozen before the round starts, so there is nothing to let go.
  void Run() override {}
  // Takes the speed away without freezing: the robot speeds up again from rest.
  void Stop() override;

  void OnButtonPress(ButtonPress press);

  // Tuning: the configuration's bot record when the component starts.
  BotInfo botInfo;

  bool isFrozen() const { return isFreeze; }
  float shiftDir() const { return shiftDir_; }
  float shiftTarget() const { return shiftTarget_; }
  float shiftSpeed() const { return shiftSpeed_; }
  float longSpeedMUL01() const { return longSpeedMUL01_; }
  float longSpeedCurved01() const { return longSpeedCurved01_; }
  float speedModFinish() const { return speedMod_FinishMul01; }
  bool sideHeld() const { return bPressed; }
  glm::vec3 lagPosition() const { return fpos; }
  glm::vec3 previousPosition() const { return prevPos; }

  void Start() override;
  void Update() override;

  // The two steps of a frame, public for the tuning tests.
  void LateralStep(float dt);
  void ForwardStep(float dt);

private:
  bool isFreeze = false;
  glm::vec3 ppos{0.0f};
  glm::vec3 fpos{0.0f};
  glm::vec3 prevPos{0.0f};
  float levelSpeed_ = 0;
  float wheelYaw_ = 0;
  float bodyRoll_ = 0;
  float stoppedPos_ = 0;
  float speedMod_FinishMul01 = 1;
  float mSpeedBase01 = 0;
  float shiftDir_ = 0;
  float shiftTarget_ = 0;
  float shiftSpeed_ = 0;
  float longSpeedMUL01_ = 0;
  float longSpeedCurved01_ = 0;
  bool mainButtonPressed = false;
  bool leftButtonPressed = false;
  bool rightButtonPressed = false;
  bool bPressed = false;
};
