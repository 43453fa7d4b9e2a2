/*
 * Writes level starts and ends to the SDK event log under "publisher", with values as text: a win
 * is "1", a loss "0".
 */
#include "src/online/sdk/publisher_sdk.h"

#include "src/online/sdk/sdk_event_log.h"

void PublisherSdk::GameStarted(int levelNum) {
  sdk::AppendEvent("publisher", "game_started", {{"level", std::to_string(levelNum)}});
}

void PublisherSdk::GameFinished(bool isWin) {
  sdk::AppendEvent("publisher", "game_finished", {{"win", isWin ? "1" : "0"}});
}
