#pragma once
// The referee of the fight: makes the boss shortly after the round starts, holds the
// player's hit points, turns the boss's shot into the player's death, and tells the fight
// at once when the player arrives without a ball.
#include <cstdint>

#include "src/boss/i_boss.h"
#include "src/core/iface_ref.h"
#include "src/gameplay/g_model.h"

class BattleManager : public GModel {
public:
  static constexpr float BossDelay = 0.3f;
  static constexpr float BossShotDamage = 1000;
  static constexpr float KilledDelay = 0.2f;
  static constexpr float KilledShake = 1.0f;

  // nullptr until made (and once its object is gone).
  IBoss* Boss() const { return boss_.Get(); }
  int32_t PlayerHP() const { return playerHP_; }

  void Start() override;
  void DamagePlayer(float val);

private:
  void FinishCheck();

  IfaceRef<IBoss> boss_;
  int32_t playerHP_ = 1;
};
