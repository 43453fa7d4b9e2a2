/*
 * Runs the boss's side of the fight. Start places the boss, works out its hit points and
 * subscribes to the view, the animation events and the game events; after that callbacks drive
 * everything. A ball on the body lowers the hit points and may end the fight, a miss readies the
 * gun, and the aimed event fires it. Health changes are announced through TellDamage, which passes
 * the boss itself for listeners to query.
 */
#include "src/boss/boss_ring_model.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/boss/anima_events.h"
#include "src/boss/battle_manager.h"
#include "src/boss/boss_view.h"
#include "src/config/boss_info.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/trip_manager.h"

float BossRingModel::HealthFor(float hpPerCoin, int groupedCoins) {
  return 1.0f + hpPerCoin * static_cast<float>(groupedCoins);
}

void BossRingModel::Start() {
  float finish = trip() ? trip()->FinishDist() : 20.0f;
  transform().SetPosition({0, 0, finish + FinishGap});
  const ::BossInfo* info = bossInfo();
  BallsManager* balls = ballsManager();
  // The ball total is read once, here, so later changes to the stack leave the maximum alone. With
  // hp 0.5 and 10 balls it is 1 + 0.5 * 10 = 6, or six hits; without a record or balls it is 1.
  maxHP_ = HealthFor(info ? info->hp : 0.0f, balls ? balls->TotalCount() : 0);
  currHP_ = prevHP_ = maxHP_;
  TellDamage();

  if (view) view->AddOnHit(IBossView::HitHandler::Bind<&BossRingModel::OnRedCubeHit>(*this));
  if (animaEvents)
    animaEvents->OnAimed += eng::Multicast<>::Handler::Bind<&BossRingModel::OnAimed>(*this);

  Eve().OnPlayerFinished.AddListener(this, [](EmtyDataPtr) {});
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) {
    if (view) view->Victory();
  });
  Eve().OnBuyBullet.AddListener(this, [this](BuyBullet b) {
    if (b.isStarted && view) view->DisactivateGunFire();
    if (b.isCanceled) ActivateGunFireAfter(MissGunDelay);
  });
  Eve().OnPlayerShot.AddListener(this, [this](PlayerShot s) {
    if (s.isMissShot) ActivateGunFireAfter(MissGunDelay);
  });
  CreateRing();
}

void BossRingModel::TellDamage() {
  auto d = std::make_shared<BossRecieveDamage>();
  d->boss = this;
  Eve().OnBossRecieveDamage.FireEvent(d);
}

void BossRingModel::CreateRing() {
  const ::BossInfo* info = bossInfo();
  if (!info) return;
  for (const CBrona& b : info->brona) {
    eng::SceneObject* piece = eng::Templates::Instantiate(b.mtype, scene(), &sceneObject());
    if (!piece) {
      eng::log::Error("CreateRing> not found : " + b.mtype);
      continue;
    }
    piece->transform().localPosition = RingOffset;
  }
}

void BossRingModel::OnRedCubeHit(eng::Collider&) {
  BattleManager* battle = battleMgr();
  // Once the player has no health left, a ball still in flight can no longer hurt the boss.
  if (battle && battle->PlayerHP() <= 0) return;
  prevHP_ = currHP_;
  // The clamp makes the last hit land on exactly 0, which the equality test below relies on: 1.5
  // goes to 0.5, then to 0 rather than -0.5.
  currHP_ = std::clamp(currHP_ - 1.0f, 0.0f, maxHP_);
  TellDamage();
  if (view) view->PlayerShot(false);
  if (currHP_ == 0.0f) {
    if (animaEvents)
      animaEvents->OnAimed -= eng::Multicast<>::Handler::Bind<&BossRingModel::OnAimed>(*this);
    if (view) view->Exploid();
    Eve().OnBossKilled.FireEvent(nullptr);
  }
}

void BossRingModel::ActivateGunFireAfter(float sec) {
  // The flag is not cleared again in this class, so later misses neither restart the alarm nor
  // delay the gun.
  if (isGunActive_) return;
  if (view) view->ActivateGunFire(sec);
  isGunActive_ = true;
}

void BossRingModel::OnAimed() {
  if (currHP_ <= 0) return;
  if (view) view->BossShot();
  Eve().OnBossShot.FireEvent(nullptr);
}

glm::vec3 BossRingModel::GetPivot() const {
  if (view) return view->GetPivot();
  return transform().position() + BossView::PivotOffset;
}
