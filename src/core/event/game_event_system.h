#pragma once
// The fifteen channels of the round, created together in this order, and the one place
// that holds them for the whole process.
#include "src/core/event/m_event_handler.h"
#include "src/core/event/payloads.h"

class GameEventSystem {
public:
  MEventHandler<EmtyDataPtr> OnBossKilled{"OnBossKilled"};
  MEventHandler<BossRecieveDamagePtr> OnBossRecieveDamage{"OnBossRecieveDamage"};
  MEventHandler<EmtyDataPtr> OnBossShot{"OnBossShot"};
  MEventHandler<CollectGroup> OnCollectGroup{"OnCollectGroup"};
  MEventHandler<PauseEvent> OnPauseEvent{"OnPauseEvent"};
  MEventHandler<BuyBullet> OnBuyBullet{"OnBuyBullet"};
  MEventHandler<ButtonPress> OnButtonPress{"OnButtonPress"};
  MEventHandler<bool> OnGameOver{"OnGameOver"};
  MEventHandler<PlayerInteractItem> OnPlayerInteractItem{"OnPlayerInteractItem"};
  MEventHandler<bool> OnPlayerChangeMove{"OnPlayerChangeMove"};
  MEventHandler<EmtyDataPtr> OnPlayerKilled{"OnPlayerKilled"};
  MEventHandler<EmtyDataPtr> OnPlayerImpact{"OnPlayerImpact"};
  MEventHandler<EmtyDataPtr> OnPlayerFinished{"OnPlayerFinished"};
  MEventHandler<EmtyDataPtr> OnPlayerStopped2Fight{"OnPlayerStopped2Fight"};
  MEventHandler<PlayerShot> OnPlayerShot{"OnPlayerShot"};
};

class BroadCastMessage {
public:
  // Created on first use; never replaced or emptied.
  static GameEventSystem& Eve();
  // --log-events
  static void SetLogFires(bool on) { bus_detail::logFires = on; }

private:
  static inline std::unique_ptr<GameEventSystem> _eve;
};
