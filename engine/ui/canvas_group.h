#pragma once
// Opacity and input for a whole subtree. Opacity multiplies down the tree. A group that
// does not block raycasts lets pointers through its graphics to whatever lies below; one
// that does blocks them even at opacity 0 (an invisible panel still catches taps).
// A non-interactable group turns off the buttons and toggles below it.
#include "engine/object/component.h"

namespace eng::ui {

class CanvasGroup : public Component {
public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace eng::ui
