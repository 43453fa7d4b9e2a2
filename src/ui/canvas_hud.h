#pragma once
// Opens a scene's first window once every component of the scene has been made.
#include "engine/object/component.h"
#include "src/ui/window_id.h"

class CanvasHUD : public eng::Component {
public:
  WINDOW openOnStartScene = WINDOW::__end;

  void Start() override;
};
