/*
 * Computes the hand's x afresh from the clock on each update, so no error adds up.
 */
#include "src/ui/finger_h_loop_move.h"

#include <cmath>

#include "engine/object/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "src/core/g.h"

void FingerHLoopMove::Update() {
  // A full swing takes 2 * pi / 4, about 1.57 seconds.
  if (auto* rt = sceneObject().GetComponent<eng::ui::RectTransform>())
    rt->anchoredPosition.x = float(std::sin(Speed * G::time())) * Swing;
}
