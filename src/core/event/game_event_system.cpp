/*
 * Creates the shared channels on first use, then returns that same instance.
 */
#include "src/core/event/game_event_system.h"

GameEventSystem& BroadCastMessage::Eve() {
  if (!_eve) _eve = std::make_unique<GameEventSystem>();
  return *_eve;
}
