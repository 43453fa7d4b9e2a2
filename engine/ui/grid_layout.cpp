/*
 * Rewrites the rect transforms of the active children into a centred grid, then sets the object's
 * own height from the number of rows.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <vector>

#include "engine/object/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

void GridLayout::Apply() {
  auto* own = sceneObject().GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> cells;
  for (Transform* t : transform().children()) {
    SceneObject& c = t->sceneObject();
    // Skipped children take no cell, so the rest close up.
    if (!c.activeSelf() || c.destroyPending()) continue;
    if (auto* rt = c.GetComponent<RectTransform>()) cells.push_back(rt);
  }
  int cols = std::max(1, columns);
  // Rounds up: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows.
  int rows = (int(cells.size()) + cols - 1) / cols;
  float rowWidth = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
  for (size_t i = 0; i < cells.size(); ++i) {
    int col = int(i) % cols, row = int(i) / cols;
    RectTransform& rt = *cells[i];
    rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = cellSize;
    // Cell centres, measured from the top middle: three columns of 300 without spacing sit at x =
    // -300, 0 and 300.
    rt.anchoredPosition = {
        -rowWidth * 0.5f + cellSize.x * 0.5f + float(col) * (cellSize.x + spacing.x),
        -padding - cellSize.y * 0.5f - float(row) * (cellSize.y + spacing.y)};
  }
  float height = rows > 0 ? float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0;
  // Anchored at one height (as scroll content is), its size is the rows'.
  own->sizeDelta.y = height + 2 * padding;
}

}  // namespace eng::ui
