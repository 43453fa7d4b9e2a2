/*
 * Serves the presenter it owns: plates are cloned under the grid's container or destroyed
 * together, and a back press is passed to the callback given to OnBackButton.
 */
#include "src/ui/win_select_stage.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/ui/wdg_stage_plate.h"

void Win_SelectStage::Create() { presenter_ = std::make_unique<PR_StageSelector>(*this); }

void Win_SelectStage::Update() {
  if (eng::Input::Current().GetKeyDown("escape"))
    if (auto* b = backButton.Get(); b && b->IsInteractable()) b->onClick();
}

IStagePlate* Win_SelectStage::AddStage() {
  eng::SceneObject* grid = gridPlateContainer.Get();
  if (!grid) return nullptr;
  eng::SceneObject* plate = eng::Templates::Instantiate(plateTemplate, scene(), grid);
  // The caller gets nullptr when the clone fails or its root has no Wdg_StagePlate, as it does
  // without a container.
  return plate ? plate->GetComponent<Wdg_StagePlate>() : nullptr;
}

void Win_SelectStage::OnBackButton(std::function<void()> onStartClick) {
  if (auto* b = backButton.Get())
    b->onClick += [onStartClick = std::move(onStartClick)] {
      if (onStartClick) onStartClick();
    };
}

void Win_SelectStage::ClearAll() {
  eng::SceneObject* grid = gridPlateContainer.Get();
  if (!grid) return;
  // The child list is copied before the loop, so destroying plates cannot disturb the iteration.
  std::vector<eng::Transform*> plates = grid->transform().children();
  for (eng::Transform* t : plates) scene().Destroy(t->sceneObject());
}

void Win_SelectStage::DestroyWindow() { scene().Destroy(sceneObject()); }
