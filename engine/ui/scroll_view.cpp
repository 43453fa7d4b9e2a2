#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/object/scene_object.h"
#include "engine/time/time.h"

namespace eng::ui {
namespace {

// Below this speed (units per second) a fling is over.
constexpr float StopSpeed = 10;
// How quickly the tracked speed follows the finger, per second.
constexpr float VelocityFollow = 12;

}  // namespace

RectTransform* ScrollView::Content() const {
  SceneObject* c = content.Get();
  return c && !c->destroyPending() ? c->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 ScrollView::Overshoot() const {
  RectTransform* c = Content();
  auto* own = sceneObject().GetComponent<RectTransform>();
  if (!c || !own) return {0, 0};
  Rect view = own->Node().local;
  Rect r = c->RectInParent(view);
  glm::vec2 fix{0, 0};
  // Taller content may not leave a gap above or below; shorter rests at the top.
  if (r.size().y <= view.size().y || r.max.y < view.max.y)
    fix.y = view.max.y - r.max.y;
  else if (r.min.y > view.min.y)
    fix.y = view.min.y - r.min.y;
  // Wider content may not leave a gap left or right; narrower rests at the left.
  if (r.size().x <= view.size().x || r.min.x > view.min.x)
    fix.x = view.min.x - r.min.x;
  else if (r.max.x < view.max.x)
    fix.x = view.max.x - r.max.x;
  return fix * Axes();
}

void ScrollView::ScrollBy(glm::vec2 delta) {
  RectTransform* c = Content();
  if (!c) return;
  c->anchoredPosition += delta * Axes();
  glm::vec2 fix = Overshoot();
  c->anchoredPosition += fix;
  // An end reached stops the fling along that axis.
  if (fix.x != 0) velocity_.x = 0;
  if (fix.y != 0) velocity_.y = 0;
}

glm::vec2 ScrollView::ToUnits(glm::vec2 screen) const {
  auto* own = sceneObject().GetComponent<RectTransform>();
  if (!own) return screen;
  glm::mat3 m = own->Node().toScreen;
  if (std::abs(glm::determinant(m)) < 1e-12f) return {0, 0};
  return glm::vec2(glm::inverse(m) * glm::vec3(screen, 0));
}

void ScrollView::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity_ = {0, 0};
  frameMove_ = {0, 0};
}

void ScrollView::OnDrag(const PointerEventData& p) {
  if (!dragging_) return;
  glm::vec2 d = ToUnits(p.delta) * Axes();
  frameMove_ += d;
  ScrollBy(d);
}

void ScrollView::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollView::Update() {
  float dt = Time::unscaledDeltaTime();
  const Input& in = Input::Current();
  auto* own = sceneObject().GetComponent<RectTransform>();
  // A finger put down on the view catches a fling, as on a phone.
  if (own && velocity_ != glm::vec2(0) && !dragging_)
    for (const Finger& f : in.fingers())
      if (f.phase == TouchPhase::Began && own->Node().ContainsScreenPoint(f.position))
        velocity_ = {0, 0};
  if (dragging_) {
    // The speed of the finger, smoothed; a finger held still brings it down to rest.
    if (dt > 0) velocity_ += (frameMove_ / dt - velocity_) * std::min(1.0f, dt * VelocityFollow);
    frameMove_ = {0, 0};
  } else if (velocity_ != glm::vec2(0)) {
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (glm::length(velocity_) < StopSpeed)
      velocity_ = {0, 0};
    else
      ScrollBy(velocity_ * dt);
  }
  glm::vec2 wheel = in.wheelDelta();
  if (wheel != glm::vec2(0) && !dragging_ && own &&
      own->Node().ContainsScreenPoint(in.wheelPosition())) {
    // The wheel turned away brings up what lies above, as on a page.
    velocity_ = {0, 0};
    ScrollBy(-wheel * wheelStep);
  }
}

}  // namespace eng::ui
