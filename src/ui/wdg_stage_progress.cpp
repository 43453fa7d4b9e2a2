/*
 * Each frame it turns the robot's z over the finish distance into the fill's x scale; when the
 * player finishes, a delayed task hides the whole object.
 */
#include "src/ui/wdg_stage_progress.h"

#include <algorithm>
#include <string>

#include "src/core/event/game_event_system.h"
#include "src/core/m_task.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/stage_manager.h"

void Wdg_StageProgress::Start() {
  Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) {
    MTask::Run(this, HideDelay, [this] { sceneObject().SetActive(false); });
  });
  if (stageNum) stageNum->text = std::to_string(StageManager::stageNUM);
  if (fill) fill->transform().localScale = {0, 1, 1};
}

void Wdg_StageProgress::Update() {
  IPlayerModel* p = bot();
  TripManager* t = trip();
  if (!fill || !p || !t) return;
  // The added 0.1 keeps the divisor above zero for a finish distance of 0; with 99.9, z 50 gives
  // 0.5.
  fill->transform().localScale.x =
      std::clamp(p->position().z / (t->FinishDist() + 0.1f), 0.0f, 1.0f);
}
