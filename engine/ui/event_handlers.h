#pragma once
// Pointer events of the UI: a component receives one by implementing its handler interface.
// The event system sends each event to the first object, from the hit graphic up through
// its parents, that has an active component implementing the interface; every such
// component on that object gets it. Positions are screen points, origin bottom-left.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/object/object.h"

namespace eng {
class SceneObject;
}

namespace eng::ui {

struct PointerEventData {
  int64_t pointerId = 0;          // the finger's id (the mouse is finger 0)
  glm::vec2 position{0};          // where the pointer is now
  glm::vec2 delta{0};             // movement since the previous frame
  glm::vec2 pressPosition{0};     // where it went down
  Ref<SceneObject> pointerPress;  // the object that took the press
  Ref<SceneObject> pointerDrag;   // the object that takes the drag
  Ref<SceneObject> pointerEnter;  // the object under the pointer
  bool dragging = false;
  bool eligibleForClick = false;  // cleared once a drag begins
};

class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) = 0;
};
class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData&) = 0;
};
// Down and up on the same object, with no drag between.
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData&) = 0;
};
class IPointerEnterHandler {
public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) = 0;
};
class IPointerExitHandler {
public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData&) = 0;
};
class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) = 0;
};
class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData&) = 0;
};
class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData&) = 0;
};

}  // namespace eng::ui
