#pragma once
// Handles of tweens and sequences: small values holding an id, safe to keep after the tween
// has died (every call on a dead handle does nothing and answers "not active"). Settings
// return the handle, so they chain: Tweens::Move(t, to, 1).SetEase(Ease::OutBack).SetLink(obj).
#include <cstdint>
#include <functional>

#include "engine/anim/animation_curve.h"
#include "engine/anim/ease.h"

namespace eng {

class SceneObject;

// How a tween plays its loops: from the start again, back and forth, or each loop going on
// from where the last one ended (Incremental; a sequence plays it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

using TweenCallback = std::function<void()>;

class TweenHandle {
public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }

  // Alive: not killed, not completed-and-removed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Kill stops it where it is; with complete it first jumps to its end (callbacks fire).
  void Kill(bool complete = false) const;
  // Jumps to the end and ends the tween. Infinite loops end at the end of the current loop.
  void Complete(bool withCallbacks = true) const;
  void Pause() const;
  void Play() const;
  // Seconds of one loop, or of all loops (negative for infinite loops).
  float Duration(bool includeLoops = true) const;
  // Seconds played since the delay ended.
  float Elapsed() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.id_ == b.id_; }

protected:
  uint64_t id_ = 0;
};

template <class Self>
class TweenSettings : public TweenHandle {
public:
  using TweenHandle::TweenHandle;
  Self SetEase(Ease ease) const;
  // The curve maps progress 0..1 to eased progress.
  Self SetEase(const AnimationCurve& curve) const;
  Self SetDelay(float seconds) const;
  // count -1 loops without end.
  Self SetLoops(int count, LoopType type = LoopType::Restart) const;
  // Killed (without completing) once the object is destroyed.
  Self SetLink(SceneObject& obj) const;
  // true: runs on the real (unscaled) clock; the default is the scaled frame time.
  Self SetUpdate(bool unscaled) const;
  // Used by Tweens::Kill(target) and Tweens::Complete(target).
  Self SetTarget(const void* target) const;
  // false keeps a completed tween alive (it can be completed or killed again later).
  Self SetAutoKill(bool autoKill) const;
  Self OnStart(TweenCallback fn) const;
  Self OnUpdate(TweenCallback fn) const;
  Self OnStepComplete(TweenCallback fn) const;
  Self OnComplete(TweenCallback fn) const;
  Self OnKill(TweenCallback fn) const;

private:
  Self Me() const { return *static_cast<const Self*>(this); }
};

class Tween : public TweenSettings<Tween> {
public:
  using TweenSettings::TweenSettings;
};

// Items are placed on the sequence's own timeline. A nested tween's delay shifts its start;
// nested infinite loops play once. Build a sequence before its first frame: once it has
// started, it takes no more items.
class Sequence : public TweenSettings<Sequence> {
public:
  using TweenSettings::TweenSettings;
  Sequence Append(const TweenHandle& t) const;
  // Starts with the item added last.
  Sequence Join(const TweenHandle& t) const;
  Sequence Insert(float atTime, const TweenHandle& t) const;
  Sequence Prepend(const TweenHandle& t) const;
  Sequence AppendInterval(float seconds) const;
  Sequence PrependInterval(float seconds) const;
  Sequence AppendCallback(TweenCallback fn) const;
  Sequence InsertCallback(float atTime, TweenCallback fn) const;
};

extern template class TweenSettings<Tween>;
extern template class TweenSettings<Sequence>;

}  // namespace eng
