#pragma once
// Clips the object's children to its rect: they are drawn only inside it, and a pointer
// outside it does not reach them. The clip is the rect's screen box (masks nest by
// intersection); a rotated mask clips to the box around it.
#include "engine/object/component.h"

namespace eng::ui {

class RectMask : public Component {};

}  // namespace eng::ui
