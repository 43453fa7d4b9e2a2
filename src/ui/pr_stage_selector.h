#pragma once
// Fills the stage grid from the first bundle and the saved results: a plate per stage in
// the bundle's order, pickable once the stage has been won; a pick makes it the current
// stage and starts its round. Back opens the settings.
#include "engine/json/json.h"
#include "src/ui/i_stage_selector.h"
#include "src/ui/i_win_presenter.h"

class PR_StageSelector : public IWinPresenter {
public:
  // Fills the view at once.
  explicit PR_StageSelector(IStageSelector& viewContainer);
  void Init(const eng::Json&) override {}

private:
  IStageSelector& mViewContainer;
};
