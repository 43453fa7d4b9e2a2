/*
 * Counts the round's coins and pays the award after the boss is killed. Start seeds the count with
 * the stage's gift, which Stars subtracts again. Award has to run before Save, because it fills
 * the printCount_ that Save banks without waiting for the coins to land.
 */
#include "src/gameplay/coin_manager.h"

#include <algorithm>

#include "engine/random/random.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/m_task.h"
#include "src/stage/stage.h"
#include "src/stage/stage_manager.h"

void CoinManager::Start() {
  if (Stage* s = stage()) {
    totalCount = s->CountItemByType("COIN");
    collectedCount_ = preReward_ = std::clamp(s->coinPreReward, 0, MaxCoins);
  }
  Eve().OnBossKilled.AddListener(this, [this](EmtyDataPtr) {
    MTask::Run(this, AwardDelay, [this] {
      Award();
      Save();
    });
  });
}

int32_t CoinManager::StarsFor(int32_t collected, int32_t total) {
  if (total <= 0) return 3;
  // Cross-multiplying in 64 bits avoids both rounding and overflow: 9 of 10 coins gives 90 >= 90
  // and three stars, 6 of 10 gives two, 5 of 10 gives one.
  int64_t c = std::max<int64_t>(collected, 0) * 10, t = total;
  return c >= 9 * t ? 3 : c >= 6 * t ? 2 : 1;
}

void CoinManager::Change(int32_t value) {
  if (value == 0) return;
  // The sum is widened so it cannot wrap before the clamp; a negative value stops at zero.
  collectedCount_ = int32_t(std::clamp<int64_t>(int64_t(collectedCount_) + value, 0, MaxCoins));
}

void CoinManager::Award() {
  OnCounterAdd(0);
  OnCounterShow(true);
  // With 100 coins collected n is 35, so 175 is awarded, in launches spread over up to 3.5
  // seconds.
  int32_t n = collectedCount_ / 5 + 15;
  for (int32_t i = 0; i < n; ++i) {
    printCount_ += 5;
    float r = eng::Random::value();
    MTask::Run(this, r * float(n) / 10.0f, [this] {
      if (launchCoin)
        launchCoin([this] { OnCounterAdd(5); });
      else
        OnCounterAdd(5);
    });
  }
}

void CoinManager::Save() {
  // Stage 0 gets no record of its own, but its award still joins the total.
  if (StageManager::stageID != 0)
    if (auto* res = StageManager::FindStageStat(StageManager::stageID)) {
      res->is_complete = UserStatInfo::CountUp(res->is_complete);
      res->max_coin = std::max(res->max_coin, printCount_);
      res->max_star = std::max(res->max_star, Stars());
    }
  ConfDB::stat.total_coins = UserStatInfo::CountUp(ConfDB::stat.total_coins, printCount_);
  ConfDB::SaveStat(true);
}
