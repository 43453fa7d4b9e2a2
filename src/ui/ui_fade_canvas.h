#pragma once
// Fades a whole panel when it starts: its canvas group's opacity follows `cv` over the
// fade's progress 0..1 for `fadeTime` seconds, once. A panel shown again does not fade again.
#include "engine/anim/animation_curve.h"
#include "engine/object/component.h"

class ui_fade_canvas : public eng::Component {
public:
  eng::AnimationCurve cv;
  float fadeTime = 0;
  bool autoDestroy = false;  // destroy the object when the fade ends

  void Start() override;
};
