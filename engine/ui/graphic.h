#pragma once
// Something a canvas draws: an image or a text. It is a raycast target for pointer events
// when `raycastTarget` is set, whatever its opacity.
#include "engine/object/component.h"
#include "engine/render/color.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

inline Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Component {
public:
  Color color;
  bool raycastTarget = true;
  // Set by a button or toggle that uses this graphic for its pressed and disabled looks.
  Color stateTint;

  // Adds the graphic's quads for its node; `c` is the final colour (colour, tint, opacity).
  virtual void Populate(DrawList2D& out, const UiNode& node, const Color& c) const = 0;
};

}  // namespace eng::ui
