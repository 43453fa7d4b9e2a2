#pragma once
// The stage grid as its presenter sees it: plates made at the end of the grid, a back button.
#include <functional>

#include "src/ui/i_stage_plate.h"

class IStageSelector {
public:
  virtual ~IStageSelector() = default;
  // A new plate at the end of the grid; the view keeps it (nullptr when it cannot make one).
  virtual IStagePlate* AddStage() = 0;
  virtual void OnBackButton(std::function<void()> onStartClick) = 0;
  virtual void ClearAll() = 0;
};
