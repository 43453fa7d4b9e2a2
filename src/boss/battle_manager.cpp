/*
 * Runs the fight through game events: a timed task makes the boss, the boss's shot drains the
 * player's hit points, and an arrival with no balls left fires the player's shot event at once.
 */
#include "src/boss/battle_manager.h"

#include <cmath>

#include "src/boss/boss_factory.h"
#include "src/core/event/game_event_system.h"
#include "src/core/m_task.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/camera_jitter.h"

void BattleManager::Start() {
  Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) { FinishCheck(); });
  Eve().OnBuyBullet.AddListener(this, [](BuyBullet) {});
  Eve().OnBossShot.AddListener(this, [this](EmtyDataPtr) { DamagePlayer(BossShotDamage); });
  playerHP_ = 1;
  // Not tied to this component, as the round's other timed starts are not.
  eng::Ref<BattleManager> self(this);
  MTask::Run(BossDelay, [self] {
    if (!self) return;
    if (BossFactory* f = factoryBoss()) self->boss_ = f->CreateBoss();
  });
}

void BattleManager::FinishCheck() {
  BallsManager* balls = ballsManager();
  if (balls && balls->CurrCount == 0) Eve().OnPlayerShot.FireEvent({true, true});
}

void BattleManager::DamagePlayer(float val) {
  // Once dead, further hits stop here, so the death event is scheduled only once.
  if (playerHP_ <= 0) return;
  // Fractions are dropped: 0.9 takes nothing, 1000 from 1 leaves -999.
  playerHP_ -= static_cast<int32_t>(std::trunc(val));
  if (playerHP_ > 0) return;
  MTask::Run(KilledDelay, [] { Eve().OnPlayerKilled.FireEvent(nullptr); });
  CameraJitter::JitIt(KilledShake);
}
