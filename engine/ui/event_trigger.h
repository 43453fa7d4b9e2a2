#pragma once
// Pointer events of an object as callback lists, for code that lives on another object
// (the touch pad listens to its touch surface this way).
#include "engine/event/multicast.h"
#include "engine/object/component.h"
#include "engine/ui/event_handlers.h"

namespace eng::ui {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
  Multicast<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag,
      onDrag, onEndDrag;

  void OnPointerDown(const PointerEventData& e) override { onPointerDown(e); }
  void OnPointerUp(const PointerEventData& e) override { onPointerUp(e); }
  void OnPointerClick(const PointerEventData& e) override { onPointerClick(e); }
  void OnBeginDrag(const PointerEventData& e) override { onBeginDrag(e); }
  void OnDrag(const PointerEventData& e) override { onDrag(e); }
  void OnEndDrag(const PointerEventData& e) override { onEndDrag(e); }
};

}  // namespace eng::ui
