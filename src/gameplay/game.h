#pragma once
// The round's life: marks the round started, fills the sound table, turns the decisive
// events into the game-over event and the result bookkeeping, opens the editor on the
// pad's editor button, and resets the round flags when the round scene goes away.
#include "src/core/game_button.h"
#include "src/gameplay/g_model.h"

class Game : public GModel {
public:
  void Start() override;
  void OnDestroy() override;

private:
  void OnVictory();
  void OnFailure();
  void OnPadButton(GAME_BUTTON btn, bool isPressed);
};
