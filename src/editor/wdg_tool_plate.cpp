/*
 * Shows a kind's data and its selection on the parts of the plate; a part that is not set is
 * skipped.
 */
#include "src/editor/wdg_tool_plate.h"

#include "engine/object/scene_object.h"

void Wdg_ToolPlate::SetIco(const eng::SpritePtr& sprite) {
  if (auto* i = icon.Get()) i->sprite = sprite;
}

void Wdg_ToolPlate::SelectIt() {
  if (auto* b = selectBoard.Get()) b->SetActive(true);
}

void Wdg_ToolPlate::UnSelectIt() {
  if (auto* b = selectBoard.Get()) b->SetActive(false);
}

void Wdg_ToolPlate::SetName(const std::string& name) {
  auto* t = nameText.Get();
  if (!t) return;
  t->text = name;
  // Runs after the text is set, because it fits the name now shown.
  if (fitName) fitName(*t);
}

void Wdg_ToolPlate::SetKey(const std::string& key) {
  if (auto* t = keyText.Get()) t->text = key;
}

// The frame's own active flag is the only record of the selection, so a plate without a frame
// never reads as selected.
bool Wdg_ToolPlate::IsSelected() const {
  auto* b = selectBoard.Get();
  return b && b->activeSelf();
}
