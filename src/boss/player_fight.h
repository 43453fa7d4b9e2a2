#pragma once
// On the robot: once it has stopped beyond the finish, every press on the pad throws the top
// ball of the stack at the boss, right hand first, then left, and so on. A throw, and a
// throw with no ball left, is announced as PlayerShot.
#include <string>

#include "engine/anim/animator.h"
#include "src/core/game_button.h"
#include "src/gameplay/g_model.h"

class PlayerFight : public GModel {
public:
  // Presses closer than this to the last accepted one are dropped.
  static constexpr float ShootPeriod = 0.2f;
  static constexpr float ThrowDelay = 0.03f;

  std::string ballTemplate;  // the FireColorBall to clone
  eng::Ref<eng::Animator> anima;

  bool playerKilled() const { return playerKilled_; }
  bool stopped2Fight() const { return stopped2Fight_; }
  bool leftHandFight() const { return leftHandFight_; }

  void Awake() override;
  void Start() override;

private:
  void OnPadButton(GAME_BUTTON btn, bool isPressed);
  void Throw();
  void CrossFade(const std::string& state, float seconds);

  bool playerKilled_ = false;
  bool stopped2Fight_ = false;
  double shootTime_ = 0;
  bool leftHandFight_ = false;
};
