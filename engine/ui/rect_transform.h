#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle by anchors, a
// pivot, a position and a size. Values are in reference-canvas units (1080 x 1920); the
// canvas scales them to screen points. The object's Transform still counts: its local
// scale and z rotation act around the pivot, and its local x/y add to the anchored
// position (so position and scale tweens work on UI objects too).
//
// Placement inside the parent's rect P (min corner Pmin, size Ps):
//   anchor corners   A0 = Pmin + Ps * anchorMin,  A1 = Pmin + Ps * anchorMax
//   size             S  = (A1 - A0) + sizeDelta
//   pivot point      Q  = A0 + (A1 - A0) * pivot + anchoredPosition
//   own rect         [Q - S * pivot, Q + S * (1 - pivot)]
#include <glm/glm.hpp>

#include "engine/object/component.h"

namespace eng::ui {

class Canvas;

struct Rect {
  glm::vec2 min{0}, max{0};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a UI object lies: a 2D affine map from its own space (origin at its pivot, in canvas
// units) to screen points, and its rect in its own space.
struct UiNode {
  glm::mat3 toScreen{1.0f};
  Rect local;
  glm::vec2 ToScreen(glm::vec2 p) const { return glm::vec2(toScreen * glm::vec3(p, 1)); }
  // Screen corners bottom-left, bottom-right, top-right, top-left.
  void Corners(glm::vec2 out[4]) const;
  // The axis-aligned screen box around the corners.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
};

class RectTransform : public Component {
public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Fills the parent: anchors at the corners, no offset.
  void Stretch();
  // Fixed size at one anchor point.
  void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
             glm::vec2 pivotAt = {0.5f, 0.5f});

  // The rect in the parent's space given the parent's rect (what the layout uses).
  Rect RectInParent(const Rect& parentRect) const;
  // Own rect relative to the pivot, in canvas units, for a parent rect.
  Rect LocalRect(const Rect& parentRect) const;
  // The size this rect has now, in canvas units.
  glm::vec2 Size() const;
  // Where it is on the screen now, in points (walks up to the canvas).
  UiNode Node() const;
  Rect WorldRect() const { return Node().ScreenRect(); }
  // The screen point of the pivot, in points.
  glm::vec2 ScreenPosition() const { return Node().ToScreen({0, 0}); }
  // Moves anchoredPosition so that the pivot lies on a screen point (what a flying icon
  // needs to follow another object wherever it sits in the tree).
  void SetScreenPosition(glm::vec2 screen);
  // The canvas this object is drawn on, or nullptr.
  Canvas* FindCanvas() const;
};

// The placement of a child given its parent's node: used by the layout walk and by Node().
UiNode ChildNode(const UiNode& parent, const SceneObject& child);

}  // namespace eng::ui
