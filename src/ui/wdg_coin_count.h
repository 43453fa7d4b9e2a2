#pragma once
// The counter of the coin award: hidden through the round, shown when the award starts, and
// counting up as each flying coin lands in it.
#include <cstdint>

#include "engine/object/object.h"
#include "engine/ui/text.h"
#include "src/gameplay/g_model.h"

class Wdg_CoinCount : public GModel {
public:
  eng::Ref<eng::ui::Text> coinCount;
  int32_t total = 0;

  // Adds val to the counter.
  void OnChangeCoin(int32_t val);

  void Awake() override;
};
