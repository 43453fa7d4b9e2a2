#pragma once
// A screen-space canvas: the root of a UI tree. Its rect covers the screen and is measured
// in reference units; the scale factor turns units into screen points, and follows the
// screen when it changes size.
//
// Scale modes: Expand (default) keeps the whole 1080 x 1920 reference rect on screen and
// gives the extra room to the longer side, so tall phones get more height and wide
// windows more width, never a cut-off layout. MatchWidthOrHeight blends width and height
// matching on a log scale by `match` (0 = width, 1 = height).
#include <glm/vec2.hpp>

#include "engine/object/component.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

inline constexpr float ReferenceWidth = 1080;
inline constexpr float ReferenceHeight = 1920;

enum class CanvasScaleMode { Expand, MatchWidthOrHeight };

class Canvas : public Component {
public:
  glm::vec2 referenceResolution{ReferenceWidth, ReferenceHeight};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float match = 0;
  // Canvases draw in ascending order, later ones on top; equal orders by creation.
  int sortingOrder = 0;

  // Points per reference unit for the running engine's screen.
  float ScaleFactor() const;
  static float ScaleFactorFor(glm::vec2 screenPoints, glm::vec2 reference, CanvasScaleMode mode,
                              float match);
  // The canvas's own node: origin at the screen's bottom-left, its rect the whole screen.
  UiNode RootNode() const;
  // Screen size in points.
  static glm::vec2 ScreenSize();
};

}  // namespace eng::ui
