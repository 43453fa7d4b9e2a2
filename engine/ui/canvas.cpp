/*
 * Sizes the UI root. Screen size and reference resolution give one scale factor, and RootNode
 * turns it into the node from which layout starts.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace eng::ui {

glm::vec2 Canvas::ScreenSize() {
  // With no engine running, half the reference size stands in, which gives the default canvas a
  // scale of 0.5.
  if (!Engine::HasCurrent()) return {ReferenceWidth / 2, ReferenceHeight / 2};
  const Screen& s = Engine::Current().screen();
  return {float(std::max(1, s.width)), float(std::max(1, s.height))};
}

float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 ref, CanvasScaleMode mode, float match) {
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / ref.x, sy = screen.y / ref.y;
  if (mode == CanvasScaleMode::Expand) return std::min(sx, sy);
  float m = std::clamp(match, 0.0f, 1.0f);
  // Equals sx^(1-m) * sy^m, so sx = 2 and sy = 0.5 at m = 0.5 cancel out to 1.
  return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(ScreenSize(), referenceResolution, scaleMode, match);
}

UiNode Canvas::RootNode() const {
  float s = ScaleFactor();
  UiNode n;
  n.toScreen = glm::mat3(1.0f);
  n.toScreen[0][0] = n.toScreen[1][1] = s;
  n.local = {{0, 0}, ScreenSize() / s};
  return n;
}

}  // namespace eng::ui
