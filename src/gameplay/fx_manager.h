#pragma once
// Round effects without rules of their own: the throw sound and the victory confetti.
#include <string>

#include "src/gameplay/g_model.h"

class FxManager : public GModel {
public:
  std::string fx_confetti_shower_rainbow;  // template of the confetti

  void Start() override;
};
