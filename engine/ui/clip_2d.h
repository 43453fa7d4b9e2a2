#pragma once
// Cutting 2D geometry to a screen box, so every backend draws a masked subtree the same:
// what lies outside is dropped from the draw list itself, colours and uvs interpolated
// along the cut edges.
#include "engine/render/draw_list_2d.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// Appends the triangles of `from` to `out`, each cut to `clip`.
void AppendClipped(DrawList2D& out, const DrawList2D& from, const Rect& clip);

}  // namespace eng::ui
