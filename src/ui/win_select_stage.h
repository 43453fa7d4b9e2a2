#pragma once
// The stage grid window: it makes, clears and wires plates; its presenter decides what
// they show. The template sets the parts, then calls Create once (the window's creation,
// inside the factory's clone), which fills the grid. Escape presses back.
#include <memory>
#include <string>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "src/ui/i_stage_selector.h"
#include "src/ui/i_window.h"
#include "src/ui/pr_stage_selector.h"

class Win_SelectStage : public eng::Component, public IStageSelector, public IWindow {
public:
  eng::Ref<eng::SceneObject> gridPlateContainer;
  eng::Ref<eng::ui::Button> backButton;
  std::string plateTemplate;  // its root carries Wdg_StagePlate and a button

  void Create();
  // Escape is the back button.
  void Update() override;

  IStagePlate* AddStage() override;
  void OnBackButton(std::function<void()> onStartClick) override;
  void ClearAll() override;
  void DestroyWindow() override;

private:
  std::unique_ptr<PR_StageSelector> presenter_;
};
