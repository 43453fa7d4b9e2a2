#pragma once
// Routes the fingers of eng::Input to the UI, each finger on its own: pointer down on the
// topmost raycast target under it, pointer up to the object that took the press, click when
// the finger comes up over the object that took the press and did not drag, enter and exit
// as it moves over objects, and begin drag / drag / end drag once it has moved
// `dragThreshold` points from where it went down (each drag then carries the movement of its
// frame). Runs when the frame's input is complete. A finger held across a scene switch
// reaches nothing in the new scene until it is lifted.
#include <map>

#include "engine/core/engine_system.h"
#include "engine/ui/event_handlers.h"

namespace eng {
class Scene;
struct Finger;
}  // namespace eng

namespace eng::ui {

class EventSystem : public EngineSystem {
public:
  float dragThreshold = 10;  // screen points

  SystemOrder order() const override { return SystemOrder::UiEvents; }
  void OnInputReady(Engine& engine) override;

  // The state of a finger the UI is tracking, or nullptr.
  const PointerEventData* Pointer(int64_t id) const;
  // True while some finger is held over (or was pressed on) a UI raycast target.
  bool IsPointerOverUi(int64_t id) const;

private:
  void Press(Scene& scene, PointerEventData& p, SceneObject* hit);
  void Move(Scene& scene, PointerEventData& p, SceneObject* hit);
  void Release(PointerEventData& p, SceneObject* hit, bool canClick);
  void Hover(PointerEventData& p, SceneObject* hit);

  std::map<int64_t, PointerEventData> pointers_;
};

}  // namespace eng::ui
