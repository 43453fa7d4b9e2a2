#pragma once
// Fades one image when it starts: the image keeps the colour it had at the start and its
// opacity follows `cv` over the fade's progress 0..1 for `fadeTime` seconds, once.
#include "engine/anim/animation_curve.h"
#include "engine/object/component.h"

class ui_fade_image : public eng::Component {
public:
  eng::AnimationCurve cv;
  float fadeTime = 0;
  bool autoDestroy = false;  // destroy the object when the fade ends

  void Start() override;
};
