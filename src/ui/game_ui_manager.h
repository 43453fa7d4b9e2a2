#pragma once
// Decides when the round's result window opens: the victory window a while after a won game,
// the defeat window a while after a kill or an impact (any window shown is closed at once),
// each after an interstitial advert by the chance the game tuning gives.
//
// The waits are tied to this component: a round left before its window is due opens
// nothing in the scene that follows (whose own factory would otherwise take the request).
#include "src/gameplay/g_model.h"
#include "src/ui/window_id.h"

class GameUIManager : public GModel {
public:
  void Start() override;

private:
  void VictoryFlow();
  void DefeatFlow(float adsChance, float delay);
};
