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
  if (auto* t = nameText.Get()) t->text = name;
}

bool Wdg_ToolPlate::IsSelected() const {
  auto* b = selectBoard.Get();
  return b && b->activeSelf();
}
