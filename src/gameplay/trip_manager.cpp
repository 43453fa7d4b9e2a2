/*
 * Runs one trip of the player along z. Start counts the run, sets up the repeating hint check and
 * sets the player moving. Update then shifts the stage's view point, handles the passing of the
 * finish and, unless the game is paused, updates the live items and hands their contacts to
 * CollisionItemTest. Two flags steer this: one makes the finish event fire once, the other ends
 * contact handling after an impact.
 */
#include "src/gameplay/trip_manager.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "src/config/locale.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/gameplay/coin_manager.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/sound_manager.h"
#include "src/online/analytics.h"
#include "src/services/vibrator_wrapper.h"
#include "src/stage/map_item.h"
#include "src/stage/stage.h"
#include "src/stage/stage_manager.h"

float TripManager::FinishDist() const {
  const Stage* s = stage();
  return s ? s->finishDist() : 20.0f;
}

glm::vec3 TripManager::playerPos() const {
  IPlayerModel* p = bot();
  return p ? p->position() : glm::vec3(0.0f);
}

void TripManager::Start() {
  if (!G::isEditMode) {
    if (auto* res = StageManager::FindStageStat(StageManager::stageID)) res->run_count += 1;
    ANALYTICS::level_start(StageManager::stageNUM);
  }
  // The callback captures this, so the sequence must not outlive the component: it is linked to
  // the scene object and also killed in OnDestroy.
  if (Stage* s = stage(); s && !s->msgList.empty())
    msgSequence = eng::Tweens::NewSequence()
                      .AppendInterval(HintPeriod)
                      .AppendCallback([this] { HintCheck(); })
                      .SetLoops(-1)
                      .SetLink(sceneObject());
  if (IPlayerModel* p = bot()) p->Run();
}

void TripManager::OnDestroy() { msgSequence.Kill(); }

void TripManager::HintCheck() {
  Stage* s = stage();
  if (!s) return;
  float z = playerPos().z;
  for (StageMsgInfo& m : s->msgList) {
    if (z > float(m.distance)) {
      // A distance of 268435455 marks the hint as shown. The return leaves other hints that are
      // due to later checks, so they appear one per check.
      m.distance = 0xFFFFFFF;
      std::string text = Locale::Get(m.text);
      eng::log::Info("TripManager> hint " + m.text);
      OnShowMessage(text, m.ttl);
      return;
    }
  }
}

void TripManager::Update() {
  Stage* s = stage();
  if (!s) return;
  glm::vec3 pp = playerPos();
  s->SetViewPoint(pp);
  if (pp.z > FinishDist()) {
    float dt = eng::Time::deltaTime();
    // At 3 units per second a border at -3 needs just under a second to reach -0.1. The clamps
    // keep the two borders from meeting or crossing. This runs ahead of the pause test, so
    // G::isPause does not stop it.
    s->LeftBorder = std::clamp(s->LeftBorder + BorderSqueeze * dt, -10.0f, -0.1f);
    s->RightBorder = std::clamp(s->RightBorder - BorderSqueeze * dt, 0.1f, 10.0f);
    if (!isFinished_) {
      isFinished_ = true;
      Eve().OnPlayerFinished.FireEvent(nullptr);
      CoinManager* c = coin();
      // The test avoids a division by zero, so a stage without coins sends no such event. The
      // percentage is cut to a whole number: 7 of 9 coins give 77.
      if (c && c->totalCount != 0)
        ANALYTICS::level_finished(StageManager::stageNUM,
                                  c->CollectedCount() * 100 / c->totalCount);
    }
  }
  if (G::isPause) return;
  UpdateData data;
  data.playerPos = {pp.x, pp.z};
  data.playerRad = PlayerRad;
  float dt = G::deltaTime();
  // Index loop: a contact may collect an item, which clears its handler's live item but
  // leaves the list itself as it is until the next re-evaluation.
  const auto& list = s->instancedItemList();
  for (size_t i = 0; i < list.size(); ++i) {
    IMapItem* item = list[i]->go.Get();
    if (!item) continue;
    item->XUpdate(dt, data);
    // XUpdate may have removed the item, so the handle is tested again before the raw pointer is
    // used.
    if (G::isRoundStarted && list[i]->go && item->XCollision(data)) CollisionItemTest(item);
  }
}

void TripManager::CollisionItemTest(IMapItem* item) {
  // After an impact further contacts are dropped, including those still to come in the same pass
  // over the items.
  if (isBotImpacted_ || !item) return;
  // Listeners run before the switch, while a coin or jewel has not yet been deleted from the
  // stage.
  Eve().OnPlayerInteractItem.FireEvent(PlayerInteractItem{item});
  switch (item->itemType()) {
    case MAP_ITEM_TYPE::COIN:
      if (CoinManager* c = coin()) c->Change(1);
      SoundManager::Play(SoundManager::get_coin);
      // A coin is counted first and then taken off the stage by the same step as a jewel.
      [[fallthrough]];
    case MAP_ITEM_TYPE::JEWEL:
      if (Stage* s = stage()) s->DeleteItemOnPos(item->pos(), true);
      break;
    case MAP_ITEM_TYPE::BULLET:
      VibratorWrapper::Vibrate(100);
      SoundManager::Play(SoundManager::get_bullet);
      break;
    case MAP_ITEM_TYPE::BLOCK: {
      glm::vec3 p = playerPos();
      eng::log::Info("TripManager> impact " + item->itemID() + " at x " + std::to_string(p.x) +
                     " z " + std::to_string(p.z));
      Eve().OnPlayerImpact.FireEvent(nullptr);
      SoundManager::Play(SoundManager::impact);
      isBotImpacted_ = true;
      break;
    }
    default:
      break;
  }
}
