#pragma once
// One button of the tool strip as the tool panel sees it: its icon and its selection frame.
#include "engine/ui/sprite_atlas.h"

class IWdg_ToolPlate {
public:
  virtual ~IWdg_ToolPlate() = default;
  virtual void SetIco(const eng::SpritePtr& icon) = 0;
  virtual void SelectIt() = 0;
  virtual void UnSelectIt() = 0;
};
