/*
 * Turns moments of the game into named events for the analytics SDK and passes level starts and
 * ends on to the publisher SDK as well. Apart from the main menu event, each one asks Gated first,
 * so neither SDK hears of levels played in edit mode.
 */
#include "src/online/analytics.h"

#include "src/core/g.h"
#include "src/online/sdk/analytics_sdk.h"
#include "src/online/sdk/publisher_sdk.h"

bool ANALYTICS::Gated() { return !used || G::isEditMode; }

void ANALYTICS::sync_start() {
  if (!Gated()) AnalyticsSdk::Instance().LogEvent("sync_start");
}

void ANALYTICS::game_start() {
  if (!Gated()) AnalyticsSdk::Instance().LogEvent("game_start");
}

void ANALYTICS::level_start(int stageNum) {
  if (Gated()) return;
  AnalyticsSdk::Instance().LogEvent("level_start", {{"num", std::to_string(stageNum)}});
  PublisherSdk::GameStarted(stageNum);
}

// Goes to the analytics SDK alone; the publisher is told of the outcome by level_end.
void ANALYTICS::level_finished(int stageNum, int percentCoinGet) {
  if (Gated()) return;
  AnalyticsSdk::Instance().LogEvent("level_finish", {{"lnum", std::to_string(stageNum)},
                                                     {"pval", std::to_string(percentCoinGet)}});
}

void ANALYTICS::level_end(int stageNum, bool isWin) {
  if (Gated()) return;
  AnalyticsSdk::Instance().LogEvent(isWin ? "level_win" : "level_fail",
                                    {{"num", std::to_string(stageNum)}});
  PublisherSdk::GameFinished(isWin);
}

void ANALYTICS::main_menu() { AnalyticsSdk::Instance().LogEvent("main_menu"); }
