/*
 * Places the active children one after another from the start edge, measured along a single axis.
 * Apply gathers them, works out the step between neighbours, then writes anchors and positions; it
 * starts afresh from the current sizes each time.
 */
#include "engine/ui/stack_layout.h"

#include <vector>

#include "engine/object/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

void StackLayout::Apply() {
  auto* own = sceneObject().GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> items;
  for (Transform* t : transform().children()) {
    SceneObject& c = t->sceneObject();
    if (!c.activeSelf() || c.destroyPending()) continue;
    if (auto* rt = c.GetComponent<RectTransform>()) items.push_back(rt);
  }
  if (items.empty()) return;

  const bool vertical = direction == StackDirection::Up || direction == StackDirection::Down;
  const bool reverse = direction == StackDirection::Down || direction == StackDirection::Left;
  const int axis = vertical ? 1 : 0;
  // sizeDelta is the real size here because both anchors are set to the same point below.
  auto length = [axis](const RectTransform* rt) { return rt->sizeDelta[axis]; };

  float room = own->Size()[axis] - 2 * padding;
  float total = spacing * float(items.size() - 1);
  for (const RectTransform* rt : items) total += length(rt);
  float step = spacing;
  // With room 200, spacing 10 and three children of 100, total is 320 and step becomes 10 - 120 /
  // 2 = -50, so the last child ends at 200.
  if (total > room && items.size() > 1) step -= (total - room) / float(items.size() - 1);

  // Anchored at the middle of the start edge; the offset runs along the stack.
  glm::vec2 anchor{0.5f, 0.5f};
  anchor[axis] = reverse ? 1.0f : 0.0f;
  const float sign = reverse ? -1.0f : 1.0f;
  float at = padding;
  for (RectTransform* rt : items) {
    float len = length(rt);
    // The pivot's share of the length seen from the start edge: reversed, a pivot of 0.2 on a
    // child of 100 lies 80 in.
    float pivot = reverse ? 1 - rt->pivot[axis] : rt->pivot[axis];
    rt->anchorMin = rt->anchorMax = anchor;
    glm::vec2 pos{0, 0};
    pos[axis] = sign * (at + len * pivot);
    rt->anchoredPosition = pos;
    at += len + step;
  }
}

}  // namespace eng::ui
