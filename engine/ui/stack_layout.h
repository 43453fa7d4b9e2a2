#pragma once
// Lines up the active children of its object along one edge of its rect, each at its own
// size, the first at the start edge: a column of icons that grows as children are added.
// When they would overrun the rect, the children close up (overlap) evenly so the last one
// still ends at the far edge. Children keep their pivots and scale; only their anchors and
// anchored positions are set, once per frame before drawing.
#include "engine/object/component.h"

namespace eng::ui {

enum class StackDirection { Up, Down, Right, Left };

class StackLayout : public Component {
public:
  StackDirection direction = StackDirection::Up;
  float spacing = 0;  // between neighbours, canvas units; below 0 they overlap
  float padding = 0;  // from the rect's edges along the stack

  // Places the children now.
  void Apply();
  void LateUpdate() override { Apply(); }
};

}  // namespace eng::ui
