#pragma once
// Removes scenery once the player is more than dist units past it.
#include <cstdint>

#include "src/gameplay/g_model.h"

class DestroyInvis : public GModel {
public:
  int32_t dist = 40;
  void Update() override;
};
