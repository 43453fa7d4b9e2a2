/*
 * Turns the frame's fingers into handler calls on scene objects. OnInputReady raycasts for each
 * finger it handles and keeps the finger's state in pointers_ by id: Press when the finger is
 * first taken on, Move on later frames, Release when it ends or disappears. HandlerOf chooses the
 * receiving object by walking up the parents, Send calls the handlers on it, and Hover sends enter
 * and exit whenever the object under the finger changes.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/safe_call.h"
#include "engine/object/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {
namespace {

// Disabled components do not count, so an object whose handlers are all off lets the event go on
// to its parents.
template <class I>
bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->As<I>() && c->isActiveAndEnabled()) return true;
  return false;
}

// The first object from `o` up through its parents with an active handler of kind I.
template <class I>
SceneObject* HandlerOf(SceneObject* o) {
  for (; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr)
    if (!o->destroyPending() && HasHandler<I>(*o)) return o;
  return nullptr;
}

template <class I, class F>
void Send(SceneObject* o, const char* what, F call) {
  // Null is accepted, so callers pass on the result of a failed lookup without testing it.
  if (!o || !o->IsAlive()) return;
  // A handler may add or remove components: work on a snapshot and re-check each one.
  std::vector<Ref<Component>> targets;
  for (const auto& c : o->components())
    if (c->As<I>()) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.Get();
    // The snapshot was filtered by interface alone. Activity is tested just before the call, so a
    // component that an earlier handler switched off is skipped.
    if (!c || !c->isActiveAndEnabled()) continue;
    SafeCall(std::string("UI.") + what + " '" + o->name + "'", [&] { call(*c->As<I>()); });
  }
}

// Lists the object first and its root last; Hover depends on this order.
std::vector<SceneObject*> Chain(SceneObject* o) {
  std::vector<SceneObject*> out;
  for (; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr)
    out.push_back(o);
  return out;
}

}  // namespace

const PointerEventData* EventSystem::Pointer(int64_t id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverUi(int64_t id) const {
  auto* p = Pointer(id);
  // A press keeps this true after the finger slides off the UI, until a drag on another object
  // takes the press away. A lifted finger is erased in OnInputReady, so it reads false from then
  // on.
  return p && (p->pointerEnter.Get() || p->pointerPress.Get());
}

void EventSystem::OnInputReady(Engine& engine) {
  Scene& scene = engine.scene();
  std::set<int64_t> seen;
  for (const Finger& f : engine.input().fingers()) {
    // Recorded before the skip below, so seen holds every finger the input still reports.
    seen.insert(f.id);
    bool ends = f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    auto it = pointers_.find(f.id);
    if (it == pointers_.end() && f.phase != TouchPhase::Began && !ends)
      continue;  // held from before
    Graphic* g = RaycastTop(scene, f.position);
    SceneObject* hit = g ? &g->sceneObject() : nullptr;
    if (it == pointers_.end()) {
      // New this frame; a finger that went down and up within one frame is a tap too.
      PointerEventData& p = pointers_[f.id];
      p.pointerId = f.id;
      p.position = f.position;
      p.delta = {0, 0};
      Press(scene, p, hit);
      it = pointers_.find(f.id);
    } else {
      it->second.position = f.position;
      it->second.delta = f.deltaPosition;
      Move(scene, it->second, hit);
    }
    // An ending finger has already been through Press or Move this frame, so its last movement can
    // still begin a drag and cost it the click.
    if (ends) {
      Release(it->second, hit, f.phase == TouchPhase::Ended);
      pointers_.erase(f.id);
    }
  }
  // Fingers the input lost without an end: released, never clicked.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    Release(it->second, nullptr, false);
    it = pointers_.erase(it);
  }
}

void EventSystem::Press(Scene&, PointerEventData& p, SceneObject* hit) {
  // Hover goes first so that enter arrives before down.
  Hover(p, hit);
  p.pressPosition = p.position;
  p.eligibleForClick = true;
  p.dragging = false;
  SceneObject* down = HandlerOf<IPointerDownHandler>(hit);
  SceneObject* click = HandlerOf<IPointerClickHandler>(hit);
  // An object that handles clicks but not downs still takes the press, since Release compares the
  // click target with it.
  p.pointerPress = down ? down : click;
  p.pointerDrag = HandlerOf<IDragHandler>(hit);
  // An object with just a begin-drag handler is the fallback, used when no IDragHandler is found
  // up the chain.
  if (!p.pointerDrag.Get()) p.pointerDrag = HandlerOf<IBeginDragHandler>(hit);
  Send<IPointerDownHandler>(down, "OnPointerDown",
                            [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
}

void EventSystem::Move(Scene&, PointerEventData& p, SceneObject* hit) {
  Hover(p, hit);
  SceneObject* drag = p.pointerDrag.Get();
  // With no drag target the click stays possible however far the finger wanders, as long as it
  // comes up over the pressed object.
  if (!drag) return;
  // Measured in a straight line from the press point. Down at (100, 100) and now at (106, 108) is
  // exactly 10, which starts a drag at the default threshold.
  if (!p.dragging && glm::length(p.position - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    p.eligibleForClick = false;
    // A drag taken by another object (a scroll view above a button) lets go of the press,
    // so the button does not stay pressed while the view scrolls.
    if (SceneObject* press = p.pointerPress.Get(); press && press != drag) {
      Send<IPointerUpHandler>(press, "OnPointerUp",
                              [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
      p.pointerPress = nullptr;
    }
    Send<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
  }
  // The frame that begins the drag also sends OnDrag with its movement, while a resting finger
  // sends none. The target is read again because an OnBeginDrag handler may have changed the
  // scene.
  if (p.dragging && p.delta != glm::vec2(0))
    Send<IDragHandler>(p.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p, SceneObject* hit, bool canClick) {
  SceneObject* press = p.pointerPress.Get();
  Send<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  // The click target is looked up from the object under the finger, so coming up over a button's
  // plain child still clicks the button. After a drag took the press away, press is null and
  // neither up nor click is sent.
  if (canClick && p.eligibleForClick && press && HandlerOf<IPointerClickHandler>(hit) == press)
    Send<IPointerClickHandler>(press, "OnPointerClick",
                               [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  if (p.dragging)
    Send<IEndDragHandler>(p.pointerDrag.Get(), "OnEndDrag",
                          [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.dragging = false;
  // Leaving to nothing sends exit to the whole chain the finger was over.
  Hover(p, nullptr);
}

void EventSystem::Hover(PointerEventData& p, SceneObject* hit) {
  SceneObject* old = p.pointerEnter.Get();
  if (old == hit) return;
  std::vector<SceneObject*> before = Chain(old), after = Chain(hit);
  // Set before any event goes out, so the handlers already see the new object.
  p.pointerEnter = hit;
  // Objects in both chains hear nothing: moving between two buttons of one panel exits the first
  // and enters the second, but not the panel. Exits run from the innermost object outwards, enters
  // from the outermost inwards.
  for (SceneObject* o : before)
    if (std::find(after.begin(), after.end(), o) == after.end())
      Send<IPointerExitHandler>(o, "OnPointerExit",
                                [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
  for (auto it = after.rbegin(); it != after.rend(); ++it)
    if (std::find(before.begin(), before.end(), *it) == before.end())
      Send<IPointerEnterHandler>(*it, "OnPointerEnter",
                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

}  // namespace eng::ui
