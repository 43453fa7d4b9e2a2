#pragma once
// Keeps the road as wide on the screen as on the reference portrait phone: a screen taller
// than 9:16 sees more of the road ahead, not a narrower road that the button column covers.
// Wider screens keep the reference height, as the canvas does.
#include "engine/object/component.h"

class EdViewFit : public eng::Component {
public:
  // Half the view's height on a 9:16 screen, road units.
  float halfHeight = 10;

  void Awake() override { Fit(); }
  void Update() override { Fit(); }

private:
  void Fit();
};
