#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/scene_object.h"
#include "engine/ui/canvas.h"

namespace eng::ui {
namespace {

glm::mat3 Translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1);
  return m;
}

// The z turn of a rotation: what it does to the x axis in the xy plane.
glm::mat3 RotateZ(const glm::quat& q) {
  glm::vec3 x = q * glm::vec3(1, 0, 0);
  float a = std::atan2(x.y, x.x);
  float c = std::cos(a), s = std::sin(a);
  glm::mat3 m(1.0f);
  m[0] = {c, s, 0};
  m[1] = {-s, c, 0};
  return m;
}

glm::mat3 Scale(glm::vec2 s) {
  glm::mat3 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}

}  // namespace

void UiNode::Corners(glm::vec2 out[4]) const {
  out[0] = ToScreen(local.min);
  out[1] = ToScreen({local.max.x, local.min.y});
  out[2] = ToScreen(local.max);
  out[3] = ToScreen({local.min.x, local.max.y});
}

Rect UiNode::ScreenRect() const {
  glm::vec2 c[4];
  Corners(c);
  Rect r{c[0], c[0]};
  for (auto& p : c) r.min = glm::min(r.min, p), r.max = glm::max(r.max, p);
  return r;
}

bool UiNode::ContainsScreenPoint(glm::vec2 screen) const {
  float det = glm::determinant(toScreen);
  if (std::abs(det) < 1e-12f) return false;  // scaled to nothing: nothing to hit
  glm::vec2 p = glm::vec2(glm::inverse(toScreen) * glm::vec3(screen, 1));
  return local.Contains(p);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotAt;
}

Rect RectTransform::RectInParent(const Rect& p) const {
  glm::vec2 ps = p.size();
  glm::vec2 a0 = p.min + ps * anchorMin, a1 = p.min + ps * anchorMax;
  glm::vec2 size = (a1 - a0) + sizeDelta;
  glm::vec2 q = a0 + (a1 - a0) * pivot + anchoredPosition;
  return {q - size * pivot, q + size * (1.0f - pivot)};
}

Rect RectTransform::LocalRect(const Rect& p) const {
  glm::vec2 size = RectInParent(p).size();
  return {-size * pivot, size * (1.0f - pivot)};
}

UiNode ChildNode(const UiNode& parent, const SceneObject& child) {
  const auto* rt = child.GetComponent<RectTransform>();
  const Transform& t = child.transform();
  UiNode n;
  if (!rt) {
    // A plain object inside a canvas takes its parent's rect, moved by its transform.
    n.toScreen = parent.toScreen * Translate(glm::vec2(t.localPosition)) *
                 RotateZ(t.localRotation) * Scale(glm::vec2(t.localScale));
    n.local = parent.local;
    return n;
  }
  Rect r = rt->RectInParent(parent.local);
  glm::vec2 q = r.min + r.size() * rt->pivot;
  n.toScreen = parent.toScreen * Translate(q + glm::vec2(t.localPosition)) *
               RotateZ(t.localRotation) * Scale(glm::vec2(t.localScale));
  n.local = {r.min - q, r.max - q};
  return n;
}

Canvas* RectTransform::FindCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->sceneObject().GetComponent<Canvas>()) found = c;
  return found;
}

namespace {

// The node of the object at t: its canvas's root node laid out down to it, or the screen at
// one unit per point when it is on no root canvas. nullptr: the screen itself.
UiNode NodeOf(const Transform* t) {
  std::vector<const SceneObject*> chain;
  UiNode node;
  for (; t; t = t->parent()) {
    if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && !c->transform().parent()) {
      node = c->RootNode();
      break;
    }
    chain.push_back(&t->sceneObject());
  }
  if (!t) {
    // Not on a root canvas: lay out against the screen, one unit per point.
    node.local = {{0, 0}, Canvas::ScreenSize()};
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) node = ChildNode(node, **it);
  return node;
}

}  // namespace

UiNode RectTransform::Node() const { return NodeOf(&transform()); }

void RectTransform::SetScreenPosition(glm::vec2 screen) {
  UiNode parent = NodeOf(transform().parent());
  if (std::abs(glm::determinant(parent.toScreen)) < 1e-12f) return;  // no way back from a point
  glm::vec2 want = glm::vec2(glm::inverse(parent.toScreen) * glm::vec3(screen, 1));
  glm::vec2 now = glm::vec2(glm::inverse(parent.toScreen) * glm::vec3(ScreenPosition(), 1));
  anchoredPosition += want - now;
}

glm::vec2 RectTransform::Size() const { return Node().local.size(); }

}  // namespace eng::ui
