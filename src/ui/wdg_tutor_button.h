#pragma once
// The tutorial's hint (the drag hint with its swinging hand): shown on the tutorial stage
// only, for a few seconds, then it fades away.
#include "engine/object/object.h"
#include "engine/ui/canvas_group.h"

class Wdg_TutorButton : public eng::Component {
public:
  static constexpr float ShowTime = 5.0f;
  static constexpr float FadeTime = 3.0f;

  eng::Ref<eng::ui::CanvasGroup> canvas;

  void Start() override;
};
