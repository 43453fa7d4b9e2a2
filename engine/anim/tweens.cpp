/*
 * Builds the nodes behind the public tween calls and hands them to the current TweenSystem. Value
 * tweens fill a ValueNode with a setter, an interpolation and usually a getter, while shakes fill
 * a ShakeNode with functions that remember and offset the start. The getter runs when the tween
 * begins, after its delay, so the tween starts from the value found then. Without a system the
 * factories answer a dead handle, on which further settings do nothing.
 */
#include "engine/anim/tweens.h"

#include <cmath>

#include "engine/anim/tween_system.h"
#include "engine/log/log.h"
#include "engine/object/euler.h"
#include "engine/object/transform.h"

namespace eng::Tweens {
namespace {

using tween_detail::Node;
using tween_detail::SequenceNode;
using tween_detail::ShakeNode;
using tween_detail::ValueNode;

// The missing system is reported once per process; later calls just answer null.
TweenSystem* System() {
  TweenSystem* sys = TweenSystem::Current();
  if (!sys) {
    static bool told = false;
    if (!told) log::Error("Tweens> no tween system: add eng::TweenSystem to the engine first");
    told = true;
  }
  return sys;
}

template <class T>
T Lerp(const T& a, const T& b, float t) {
  // t is not clamped, so eases that overshoot carry the value past its ends: from 0 to 10 at t =
  // 1.1 gives 11.
  return a + (b - a) * t;
}
Color LerpColor(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

template <class T>
Tween Make(std::unique_ptr<ValueNode<T>> n, float duration) {
  TweenSystem* sys = System();
  if (!sys) return Tween();
  n->duration = std::max(0.0f, duration);
  return Tween(sys->Add(std::move(n)));
}

// A tween of a vector-like value (float, vec2..4) through a getter and a setter.
template <class T>
std::unique_ptr<ValueNode<T>> Linear(std::function<T()> get, std::function<void(T)> set, T to) {
  auto n = std::make_unique<ValueNode<T>>();
  n->get = std::move(get);
  n->set = [s = std::move(set)](const T& v) { s(v); };
  n->lerp = [](const T& a, const T& b, float t) { return Lerp(a, b, t); };
  // Each incremental loop goes on by the same step: after 0 to 2 comes 2 to 4.
  n->extrapolate = [](const T& a, const T& b) { return b + (b - a); };
  n->to = to;
  return n;
}

std::unique_ptr<ValueNode<glm::vec3>> OfTransform(Transform& t, std::function<glm::vec3()> get,
                                                  std::function<void(glm::vec3)> set,
                                                  const glm::vec3& to) {
  auto n = Linear<glm::vec3>(std::move(get), std::move(set), to);
  n->target = &t;
  n->guarded = true;
  // The getter and setter hold a raw Transform pointer. Once the object is gone, Lost keeps the
  // node from calling them and the system kills the tween.
  n->guard = Ref<SceneObject>(&t.sceneObject());
  return n;
}

Tween RotateNode(Transform& t, const glm::quat& to, float duration, bool local) {
  // extrapolate stays empty for rotations, so Incremental loops repeat from the same start.
  auto n = std::make_unique<ValueNode<glm::quat>>();
  Transform* tr = &t;
  if (local) {
    n->get = [tr] { return tr->localRotation; };
    n->set = [tr](const glm::quat& q) { tr->localRotation = q; };
  } else {
    n->get = [tr] { return tr->rotation(); };
    n->set = [tr](const glm::quat& q) { tr->SetRotation(q); };
  }
  n->lerp = [](const glm::quat& a, const glm::quat& b, float k) {
    // Ends are exact; slerp takes the short way round.
    if (k <= 0) return a;
    // Overshooting eases are held at the ends here, so Back or Elastic do not swing past the
    // target rotation.
    if (k >= 1) return b;
    return glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, k);
  };
  n->to = to;
  n->target = &t;
  n->guarded = true;
  n->guard = Ref<SceneObject>(&t.sceneObject());
  return Make(std::move(n), duration);
}

Tween Shake(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
            bool snapping, bool fadeOut, bool rotation) {
  TweenSystem* sys = System();
  if (!sys) return Tween();
  auto n = std::make_unique<ShakeNode>();
  Transform* tr = &t;
  // Shared between the two functions: capture writes the start at Startup and apply reads it at
  // each step. Held by value, each lambda would keep a copy of its own.
  auto startPos = std::make_shared<glm::vec3>();
  auto startRot = std::make_shared<glm::quat>();
  n->capture = [=] {
    *startPos = tr->localPosition;
    *startRot = tr->localRotation;
  };
  if (rotation) {
    n->apply = [=](const glm::vec3& off, bool) {
      // The offset is multiplied on the right, so it turns about the object's own axes, in
      // degrees.
      tr->localRotation = off == glm::vec3(0.0f) ? *startRot : *startRot * EulerDegrees(off);
    };
  } else {
    n->apply = [=](const glm::vec3& off, bool snap) {
      // Without this branch, snapping would round the start position too, and a shake begun at 0.4
      // would end at 0.
      if (off == glm::vec3(0.0f)) {
        tr->localPosition = *startPos;
        return;
      }
      glm::vec3 p = *startPos + off;
      tr->localPosition = snap ? glm::round(p) : p;
    };
  }
  n->duration = std::max(0.0f, duration);
  n->strength = strength;
  n->vibrato = std::max(1, vibrato);
  n->randomness = std::clamp(randomness, 0.0f, 180.0f);
  n->snapping = snapping;
  n->fadeOut = fadeOut;
  // The default OutQuad would crowd the swings into the first part of the time.
  n->ease = Ease::Linear;
  n->target = &t;
  n->guarded = true;
  n->guard = Ref<SceneObject>(&t.sceneObject());
  return Tween(sys->Add(std::move(n)));
}

}  // namespace

Tween Move(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return Make(
      OfTransform(
          t, [tr] { return tr->position(); }, [tr](glm::vec3 v) { tr->SetPosition(v); }, to),
      duration);
}

Tween LocalMove(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return Make(
      OfTransform(
          t, [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, to),
      duration);
}

Tween Scale(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return Make(
      OfTransform(
          t, [tr] { return tr->localScale; }, [tr](glm::vec3 v) { tr->localScale = v; }, to),
      duration);
}

Tween Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

namespace {
Tween ScaleAxis(Transform& t, int axis, float to, float duration) {
  Transform* tr = &t;
  // Writes one component and leaves the others alone, so ScaleX and ScaleY can run on one
  // Transform together.
  auto n = Linear<float>([tr, axis] { return tr->localScale[axis]; },
                         [tr, axis](float v) { tr->localScale[axis] = v; }, to);
  n->target = &t;
  n->guarded = true;
  n->guard = Ref<SceneObject>(&t.sceneObject());
  return Make(std::move(n), duration);
}
}  // namespace

Tween ScaleX(Transform& t, float to, float duration) { return ScaleAxis(t, 0, to, duration); }
Tween ScaleY(Transform& t, float to, float duration) { return ScaleAxis(t, 1, to, duration); }
Tween ScaleZ(Transform& t, float to, float duration) { return ScaleAxis(t, 2, to, duration); }

Tween Rotate(Transform& t, const glm::quat& to, float duration) {
  return RotateNode(t, to, duration, false);
}
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  // The angles become a quaternion first, so whole turns are lost and the shorter arc is taken:
  // from 0, a target of 270 degrees about one axis turns 90 the other way.
  return RotateNode(t, EulerDegrees(eulerDegrees), duration, false);
}
Tween LocalRotate(Transform& t, const glm::quat& to, float duration) {
  return RotateNode(t, to, duration, true);
}
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  return RotateNode(t, EulerDegrees(eulerDegrees), duration, true);
}

Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
  return Shake(t, duration, strength, vibrato, randomness, snapping, fadeOut, false);
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
  return Shake(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut, false);
}
Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                    float randomness, bool fadeOut) {
  // Strength is in degrees here, and snapping is passed as false because the rotation path does
  // not use it.
  return Shake(t, duration, strength, vibrato, randomness, false, fadeOut, true);
}
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
  return Shake(t, duration, glm::vec3(strength), vibrato, randomness, false, fadeOut, true);
}

// The To overloads set no target and no guard. Tweens::Kill(target) finds such a tween only after
// SetTarget, and whatever the functions capture must outlive it, for instance by tying it to the
// object with SetLink.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return Make(Linear<float>(std::move(get), std::move(set), to), duration);
}
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
         float duration) {
  return Make(Linear<glm::vec2>(std::move(get), std::move(set), to), duration);
}
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
         float duration) {
  return Make(Linear<glm::vec3>(std::move(get), std::move(set), to), duration);
}
Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
         float duration) {
  return Make(Linear<glm::vec4>(std::move(get), std::move(set), to), duration);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  auto n = std::make_unique<ValueNode<Color>>();
  n->get = std::move(get);
  n->set = [s = std::move(set)](const Color& c) { s(c); };
  n->lerp = LerpColor;
  n->to = to;
  return Make(std::move(n), duration);
}

Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
           float duration) {
  return To(std::move(getAlpha), std::move(setAlpha), to, duration);
}

Tween FadeColor(std::function<Color()> get, std::function<void(Color)> set, float toAlpha,
                float duration) {
  auto g = std::make_shared<std::function<Color()>>(std::move(get));
  return To([g] { return (*g)().a; },
            [g, s = std::move(set)](float a) {
              // The color is read afresh at each step, so changes others make to red, green and
              // blue meanwhile are kept.
              Color c = (*g)();
              c.a = a;
              s(c);
            },
            toAlpha, duration);
}

Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
  auto n = Linear<float>(nullptr, std::move(onValue), to);
  n->from = from;
  // Tells Startup to keep the given start value; there is no getter to ask.
  n->fromGiven = true;
  n->ease = Ease::Linear;
  return Make(std::move(n), duration);
}

// A zero-length tween whose delay does the waiting and whose OnComplete makes the call. Kill
// before then cancels it, Complete makes it at once, and a delay of 0 still waits for the next
// frame.
Tween DelayedCall(float delay, TweenCallback fn) {
  // The setter does nothing but must exist, because Render calls it without a check.
  auto n = Linear<float>(
      nullptr, [](float) {}, 0);
  n->fromGiven = true;
  n->delay = std::max(0.0f, delay);
  Tween t = Make(std::move(n), 0);
  return t.OnComplete(std::move(fn));
}

Sequence NewSequence() {
  TweenSystem* sys = System();
  if (!sys) return Sequence();
  // The length starts at 0 and grows with the items; a sequence left empty completes at its first
  // step.
  auto n = std::make_unique<SequenceNode>();
  n->ease = Ease::Linear;
  return Sequence(sys->Add(std::move(n)));
}

// Only top-level tweens are matched, so one placed in a sequence is neither killed nor counted. A
// null target matches nothing and gives 0.
int Kill(const void* target, bool complete) {
  TweenSystem* sys = TweenSystem::Current();
  return sys ? sys->KillTarget(target, complete) : 0;
}

int Complete(const void* target, bool withCallbacks) {
  TweenSystem* sys = TweenSystem::Current();
  return sys ? sys->CompleteTarget(target, withCallbacks) : 0;
}

void KillAll(bool complete) {
  if (TweenSystem* sys = TweenSystem::Current()) sys->KillAll(complete);
}

bool IsTweening(const void* target) {
  TweenSystem* sys = TweenSystem::Current();
  // A paused tween, or a completed one kept alive with SetAutoKill(false), still counts.
  return sys && sys->IsTweening(target);
}

}  // namespace eng::Tweens
