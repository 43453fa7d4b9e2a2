/*
 * Turns the round's end events into a delayed result window. Each flow waits for a time from
 * ConfDB::game through MTask, then OpenAfterAdvert draws once to decide whether an advert comes
 * before the window.
 */
#include "src/ui/game_ui_manager.h"

#include "engine/random/random.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/m_task.h"
#include "src/online/ads.h"
#include "src/ui/ui_manager.h"

namespace {

// Below the chance an interstitial is shown first, and the window opens once it is over.
void OpenAfterAdvert(float adsChance, WINDOW win) {
  // With a chance of 0.3, a draw of 0.2 shows the advert and 0.3 does not.
  if (eng::Random::value() < adsChance)
    ADS::OpenInter([win] { UIManager::OpenWin(win); });
  else
    UIManager::OpenWin(win);
}

}  // namespace

void GameUIManager::Start() {
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) {
    DefeatFlow(ConfDB::game.ads_inter_p_killed, ConfDB::game.tm_ow_killed);
  });
  Eve().OnPlayerImpact.AddListener(this, [this](EmtyDataPtr) {
    DefeatFlow(ConfDB::game.ads_inter_p_impact, ConfDB::game.tm_ow_impact);
  });
  // A lost game is ignored here, because the defeat window comes from the kill and impact events.
  Eve().OnGameOver.AddListener(this, [this](bool win) {
    if (win) VictoryFlow();
  });
}

void GameUIManager::VictoryFlow() {
  MTask::Run(this, ConfDB::game.tm_ow_victory,
             [] { OpenAfterAdvert(ConfDB::game.ads_inter_p_victory, WINDOW::GAME_VICTORY); });
}

void GameUIManager::DefeatFlow(float adsChance, float delay) {
  UIManager::OpenWin(WINDOW::__end);
  // The chance is fixed when the event arrives, whereas the victory flow reads its own after the
  // wait.
  MTask::Run(this, delay, [adsChance] { OpenAfterAdvert(adsChance, WINDOW::GAME_DEFEAT); });
}
