/*
 * Turns the events that decide a round into reports and saved results. A killed boss leads to
 * OnVictory, a player's impact or death to OnFailure. Both fire OnGameOver first, then report the
 * level's end and save. OnDestroy resets the static round data, which would otherwise carry over
 * into the next scene.
 */
#include "src/gameplay/game.h"

#include "engine/anim/tween_system.h"
#include "engine/anim/tweens.h"
#include "engine/log/log.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/game_pad.h"
#include "src/gameplay/sound_manager.h"
#include "src/online/analytics.h"
#include "src/online/ggl_stat.h"
#include "src/online/sdk/social_sdk.h"
#include "src/stage/stage_manager.h"
#include "src/startup/sys_core.h"

void Game::Start() {
  G::isRoundStarted = true;
  SysCore::SetupFrameRateGlobal();
  Eve().OnBossKilled.AddListener(this, [this](EmtyDataPtr) { OnVictory(); });
  Eve().OnPlayerImpact.AddListener(this, [this](EmtyDataPtr) { OnFailure(); });
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) { OnFailure(); });
  SoundManager::Init();
  // The pad is reached through the context; without either, only the editor button goes unheard.
  if (di() && di()->GamePad)
    di()->GamePad->AddOnButtonTouch(IGamepad::TouchHandler::Bind<&Game::OnPadButton>(*this));
}

void Game::OnPadButton(GAME_BUTTON btn, bool isPressed) {
  if (btn == GAME_BUTTON::EDITOR && isPressed) SceneLoader::Editor();
}

void Game::OnVictory() {
  Eve().OnGameOver.FireEvent(true);
  int num = StageManager::stageNUM;
  GglStat::EvLevelDone(num, true, false);
  ANALYTICS::level_end(num, true);
  // Set ahead of the SaveStat below, so the finished tutorial is stored by the same save.
  if (G::isTutorEnable && num == 1) {
    ConfDB::stat.tutor_complete = 1;
    // An exception from the event call is logged and dropped here, so the save below is still
    // reached.
    try {
      SocialSdk::LogAppEvent("fb_mobile_tutorial_completion", 1.0f, {{"fb_success", true}});
      eng::log::Info("FB> Send TutorComplete. OK");
    } catch (const std::exception& e) {
      eng::log::Error(std::string("FB> Send TutorComplete err. ") + e.what());
    }
  }
  // The coin award is not in this save yet: CoinManager adds it after its own delay and saves
  // again.
  ConfDB::SaveStat(true);
}

void Game::OnFailure() {
  Eve().OnGameOver.FireEvent(false);
  ANALYTICS::level_end(StageManager::stageNUM, false);
  // The run counted at the start is kept even if the player quits from the defeat window.
  ConfDB::SaveStat(false);
}

void Game::OnDestroy() {
  G::ResetStaticData();
  // The scene can be torn down when no tween system is current, and there is nothing to kill then.
  if (eng::TweenSystem::Current()) eng::Tweens::KillAll(false);
}
