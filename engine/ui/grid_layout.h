#pragma once
// Lays out the active children of its object in rows of `columns` equal cells from the top,
// left to right, the rows centred across the rect; the object's height grows to hold the
// rows (with `padding` above and below), so a scroll view knows how far its content goes.
// Only the children's anchors, pivots, positions and sizes are set, each frame before drawing.
#include <glm/vec2.hpp>

#include "engine/object/component.h"

namespace eng::ui {

class GridLayout : public Component {
public:
  int columns = 3;
  glm::vec2 cellSize{300, 300};
  glm::vec2 spacing{0, 0};
  float padding = 0;

  // Places the children now.
  void Apply();
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

}  // namespace eng::ui
