/*
 * Resolves each shortcut through the current GameContext at the moment of the call, with nothing
 * cached. A result can therefore become null once the context is gone, and callers must test it
 * before use. The event bus is fetched separately and does not depend on the context.
 */
#include "src/gameplay/g_model.h"

#include "engine/log/log.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/game_context.h"

// Set in the context's Awake and cleared in its OnDestroy.
GameContext* GModel::di() { return GameContext::Instance; }
GameEventSystem& GModel::Eve() { return BroadCastMessage::Eve(); }
IPlayerModel* GModel::bot() { return di() ? di()->PlayerModel.Get() : nullptr; }
const BossInfo* GModel::bossInfo() { return di() ? di()->BossInfo : nullptr; }
BallsManager* GModel::ballsManager() { return di() ? di()->BallsManager.Get() : nullptr; }
RoadManager* GModel::roadMgr() { return di() ? di()->RoadManager.Get() : nullptr; }
TripManager* GModel::trip() { return di() ? di()->TripManager.Get() : nullptr; }
CoinManager* GModel::coin() { return di() ? di()->CoinManager.Get() : nullptr; }
BattleManager* GModel::battleMgr() { return di() ? di()->BattleManager.Get() : nullptr; }
BossFactory* GModel::factoryBoss() { return di() ? di()->BossFactory.Get() : nullptr; }
// A bare pointer out of shared ownership: it does not keep the stage alive, so do not store it
// beyond the context's life.
Stage* GModel::stage() { return di() ? di()->CurrStage.get() : nullptr; }
const CfgRoad* GModel::roadConfig() { return di() ? di()->RoadConfig.get() : nullptr; }

void GModel::DG(std::string_view msg) { eng::log::Info(msg); }
