/*
 * Holds the round's shared state and publishes it. The constructor only stores the parts; Awake
 * sets Instance, installs the item hooks, loads the configuration, then creates the stage and
 * takes the coin groups and boss record from it. OnDestroy withdraws the pointer and the hooks.
 */
#include "src/gameplay/game_context.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/log/log.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/coin_manager.h"
#include "src/gameplay/game_pad.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/road_manager.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/item_factory.h"
#include "src/stage/item_round_link.h"
#include "src/stage/stage.h"
#include "src/stage/stage_group_manager.h"
#include "src/stage/stage_manager.h"

GameContext::GameContext(const RoundParts& parts, std::shared_ptr<const CfgRoad> roadConfig)
    : GamePad(parts.gamePad),
      RoadManager(parts.roadManager),
      BattleManager(parts.battleManager),
      BallsManager(parts.ballsManager),
      CoinManager(parts.coinManager),
      TripManager(parts.tripManager),
      PlayerModel(parts.player),
      BossFactory(parts.bossFactory),
      ItemFactory(&parts.itemFactory),
      RoadConfig(std::move(roadConfig)) {}
GameContext::~GameContext() = default;

void GameContext::Awake() {
  // Published before loading, so code that runs during stage creation can find the context, though
  // CurrStage is still empty then.
  Instance = this;
  // The live items reach the round's road height and contact entry through these.
  ItemRoundLink::upOffset = [this](float z) { return GetUpOffset(z); };
  // The trip manager is looked up on each call, so a contact without one is ignored. The leading
  // :: names the type, as the bare name means the member here.
  ItemRoundLink::collisionItemTest = [](IMapItem* item) {
    if (::TripManager* t = GModel::trip()) t->CollisionItemTest(item);
  };
  // A default level lets the round scene start even when no stage was chosen beforehand.
  if (G::stageFileName.empty()) {
    eng::log::Warn("Map name undef");
    G::stageFileName = "101.json";
  }
  ConfDB::LoadConfigsAndSave();
  CurrStage = StageManager::Create(G::stageFileName, ItemFactory.Get());
  GroupManager = std::make_shared<StageGroupManager>();
  GroupManager->GroupList(CurrStage->RebuildCoinList());
  // Points at the record inside the stage, so it is valid only while CurrStage holds that same
  // stage.
  BossInfo = CurrStage->bossInfo ? &*CurrStage->bossInfo : nullptr;
}

void GameContext::OnDestroy() {
  // If a newer context has taken over, the pointer and hooks are its own and must stay.
  if (Instance != this) return;
  Instance = nullptr;
  // The hook captured this, so leaving it set would let items call into a destroyed context.
  ItemRoundLink::upOffset = nullptr;
  ItemRoundLink::collisionItemTest = nullptr;
}

eng::Color32 GameContext::GetColorByNum(int colorNum) const {
  if (RoadConfig && colorNum >= 0 && colorNum < int(RoadConfig->ColorStack.size()))
    return RoadConfig->ColorStack[size_t(colorNum)];
  return {255, 255, 255, 255};
}

float GameContext::GetUpOffset(float zpos) const {
  float road = RoadConfig ? RoadConfig->GetUpOffset(zpos) : 0.0f;
  float finish = TripManager ? TripManager->FinishDist() : 20.0f;
  // t is 1 with 200 or more units to go and 0 at the finish. With the finish at 500 and zpos 400,
  // t is 0.5 and half the road height remains; beyond the finish it is 0.
  float t = std::clamp((finish - zpos) / 200.0f, 0.0f, 1.0f);
  return glm::mix(road, 0.0f, 1.0f - t);
}
