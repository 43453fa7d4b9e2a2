#include "src/ui/win_buy_bullet.h"

#include <cmath>
#include <string>

#include "engine/object/scene.h"
#include "src/boss/battle_manager.h"
#include "src/core/event/game_event_system.h"
#include "src/online/ads.h"
#include "src/ui/ui_manager.h"

namespace {

void Tell(BuyBullet b) { GModel::Eve().OnBuyBullet.FireEvent(b); }

}  // namespace

int32_t Win_BuyBullet::OfferFor(float bossHP) {
  return static_cast<int32_t>(std::ceil(bossHP / 10.0f)) * 20;
}

void Win_BuyBullet::Start() {
  if (!ADS::IsAvaliableReward()) {
    Tell({.isCanceled = true});
    UIManager::OpenWin(WINDOW::__end);
    return;
  }
  // Before the boss is made (or once it is gone) there is no health to pay for.
  IBoss* boss = battleMgr() ? battleMgr()->Boss() : nullptr;
  bulletSum_ = OfferFor(boss ? boss->CurrHP() : 0.0f);
  if (bulletCount) bulletCount->text = "+" + std::to_string(bulletSum_);
  if (buy) buy->onClick += [this] { Buy(); };
}

void Win_BuyBullet::Buy() {
  UIManager::OpenWin(WINDOW::__end);
  Tell({.isStarted = true});
  // The answers outlive the window: they carry the sum, not the window.
  const int32_t sum = bulletSum_;
  ADS::OpenReward([sum] { Tell({.value = sum}); }, [] { Tell({.isCanceled = true}); });
}

void Win_BuyBullet::DestroyWindow() { scene().Destroy(sceneObject()); }
