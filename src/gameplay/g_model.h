#pragma once
// Base of the round's components: shortcuts into the round context and the event bus.
#include <string_view>

#include "engine/object/component.h"

class GameContext;
class GameEventSystem;
class IPlayerModel;
class BallsManager;
class RoadManager;
class TripManager;
class CoinManager;
class BattleManager;
class BossFactory;
class Stage;
class CfgRoad;
struct BossInfo;

class GModel : public eng::Component {
public:
  // Each answers nullptr when there is no round context (or it lacks that piece).
  static GameContext* di();
  static GameEventSystem& Eve();
  static IPlayerModel* bot();
  static const BossInfo* bossInfo();
  static BallsManager* ballsManager();
  static RoadManager* roadMgr();
  static TripManager* trip();
  static CoinManager* coin();
  static BattleManager* battleMgr();
  static BossFactory* factoryBoss();
  static Stage* stage();
  static const CfgRoad* roadConfig();

  static void DG(std::string_view msg);
};
