#pragma once
// The coin count of the round, and the award with its flying coins once the boss is beaten.
#include <cstdint>

#include "engine/event/multicast.h"
#include "src/gameplay/g_model.h"

class CoinManager : public GModel {
public:
  static constexpr int32_t MaxCoins = 10000000;
  static constexpr float AwardDelay = 2.0f;

  int32_t totalCount = 0;

  // The flying-coin and counter widgets belong to the round HUD; until it is there the
  // award runs without them. launchCoin gets the callback to run when the coin lands.
  eng::Multicast<int32_t> OnCounterAdd;
  eng::Multicast<bool> OnCounterShow;
  eng::Delegate<void(eng::Delegate<void()>)> launchCoin;

  // The stars a won round earns by the share of the stage's coins collected: one for the
  // win, two from 60 %, three from 90 % (three on a stage without coins).
  static int32_t StarsFor(int32_t collected, int32_t total);
  int32_t Stars() const { return StarsFor(collectedCount_ - preReward_, totalCount); }

  void Change(int32_t value);
  int32_t CollectedCount() const { return collectedCount_; }
  int32_t PrintCount() const { return printCount_; }

  void Start() override;
  void Award();
  void Save();

private:
  int32_t collectedCount_ = 0;
  int32_t preReward_ = 0;  // the stage's gift, which the count starts from
  int32_t printCount_ = 0;
};
