#pragma once
// A view that scrolls its content: drag it (a drag that starts on a button inside scrolls,
// and the button is not clicked), let go and it flings on, slowing down; it stops at the
// ends, where the content's edge meets the view's. The mouse wheel scrolls it while the
// pointer is over it. Content smaller than the view rests at its top (left).
//
// Put it on the viewport object with a raycast target (an invisible image catches drags in
// the gaps) and usually a RectMask; `content` is a child whose rect moves. A finger put down
// on the view stops a fling.
#include <glm/vec2.hpp>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
  Ref<SceneObject> content;
  bool vertical = true;
  bool horizontal = false;
  // The share of the fling's speed left after one second.
  float decelerationRate = 0.135f;
  // Canvas units per wheel notch.
  float wheelStep = 160;

  bool dragging() const { return dragging_; }
  glm::vec2 velocity() const { return velocity_; }  // canvas units per second
  // How far the content must move to bring it back within the ends (0 when it is).
  glm::vec2 Overshoot() const;
  // Moves the content by canvas units, stopping at the ends.
  void ScrollBy(glm::vec2 delta);

  void OnBeginDrag(const PointerEventData&) override;
  void OnDrag(const PointerEventData&) override;
  void OnEndDrag(const PointerEventData&) override;
  void Update() override;
  void OnDisable() override;

private:
  RectTransform* Content() const;
  glm::vec2 ToUnits(glm::vec2 screenDelta) const;
  glm::vec2 Axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }

  bool dragging_ = false;
  glm::vec2 velocity_{0.0f};
  glm::vec2 frameMove_{0.0f};  // what the drags of this frame moved
};

}  // namespace eng::ui
