/*
 * Turns calls on small id handles into changes on the live nodes of the current TweenSystem. The
 * id is looked up afresh at the time of the call, so a handle holds no pointer that could outlive
 * its node. Settings write straight into the node and pass the handle back for chaining. The
 * Sequence builders take a waiting top-level tween out of the system and place it on the
 * sequence's timeline, which works only until the sequence has started.
 */
#include "engine/anim/tween.h"

#include <algorithm>

#include "engine/anim/tween_system.h"
#include "engine/log/log.h"

namespace eng {
namespace {

using tween_detail::Node;
using tween_detail::SequenceNode;

// Ids are handed out from 1, so the 0 of a default handle means no tween. Find also answers null
// for a killed node that is not freed yet.
Node* Lookup(uint64_t id) {
  TweenSystem* sys = TweenSystem::Current();
  return sys && id ? sys->Find(id) : nullptr;
}

// The sequence if it can still take items; a started one is refused with a log line.
SequenceNode* Building(uint64_t id) {
  auto* seq = dynamic_cast<SequenceNode*>(Lookup(id));
  if (seq && seq->started) {
    log::Warn("Sequence> already playing: add its items in the frame it is made");
    return nullptr;
  }
  return seq;
}

// Ownership passes to the caller on success. Building has to succeed first: a tween taken out for
// a refused sequence would be destroyed instead of playing on its own.
std::unique_ptr<Node> Nestable(const TweenHandle& t) {
  TweenSystem* sys = TweenSystem::Current();
  std::unique_ptr<Node> n = sys ? sys->TakeForNesting(t.id()) : nullptr;
  if (!n && t.id()) log::Warn("Sequence> tween is playing, dead or in another sequence: not added");
  return n;
}

}  // namespace

bool TweenHandle::IsActive() const { return Lookup(id_) != nullptr; }

bool TweenHandle::IsPlaying() const {
  Node* n = Lookup(id_);
  return n && !n->paused && !n->completed;
}

bool TweenHandle::IsComplete() const {
  Node* n = Lookup(id_);
  return n && n->completed;
}

void TweenHandle::Kill(bool complete) const {
  if (Node* n = Lookup(id_)) TweenSystem::Current()->Kill(*n, complete);
}

void TweenHandle::Complete(bool withCallbacks) const {
  if (Node* n = Lookup(id_)) TweenSystem::Current()->Complete(*n, withCallbacks);
}

void TweenHandle::Pause() const {
  if (Node* n = Lookup(id_)) n->paused = true;
}

void TweenHandle::Play() const {
  if (Node* n = Lookup(id_)) n->paused = false;
}

float TweenHandle::Duration(bool includeLoops) const {
  Node* n = Lookup(id_);
  if (!n) return 0;
  if (!includeLoops) return n->duration;
  return n->Finite() ? n->Total() : -1;
}

float TweenHandle::Elapsed() const {
  Node* n = Lookup(id_);
  return n ? n->time : 0;
}

namespace {
// Settings on a dead handle do nothing.
template <class F>
void With(uint64_t id, F&& f) {
  if (Node* n = Lookup(id)) f(*n);
}
}  // namespace

template <class Self>
Self TweenSettings<Self>::SetEase(Ease ease) const {
  With(id_, [&](Node& n) {
    n.ease = ease;
    // Eased prefers a curve over the enum, so an old curve would hide the new ease.
    n.easeCurve.reset();
  });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::SetEase(const AnimationCurve& curve) const {
  With(id_, [&](Node& n) { n.easeCurve = curve; });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::SetDelay(float seconds) const {
  With(id_, [&](Node& n) {
    // Add has already copied delay into delayLeft, so both must change; setting only delay would
    // leave the countdown as it was.
    if (!n.started) n.delay = n.delayLeft = std::max(0.0f, seconds);
  });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::SetLoops(int count, LoopType type) const {
  With(id_, [&](Node& n) {
    if (n.started) return;
    // Any negative count becomes -1 and 0 becomes 1, so SetLoops(0) plays once.
    n.loops = count < 0 ? -1 : std::max(1, count);
    n.loopType = type;
  });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::SetLink(SceneObject& obj) const {
  With(id_, [&](Node& n) {
    // The flag tells a destroyed object from no link at all; the Ref is empty in both cases.
    n.linked = true;
    n.link = Ref<SceneObject>(&obj);
  });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::SetUpdate(bool unscaled) const {
  With(id_, [&](Node& n) { n.unscaled = unscaled; });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::SetTarget(const void* target) const {
  With(id_, [&](Node& n) { n.target = target; });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::SetAutoKill(bool autoKill) const {
  With(id_, [&](Node& n) { n.autoKill = autoKill; });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::OnStart(TweenCallback fn) const {
  With(id_, [&](Node& n) { n.onStart = std::move(fn); });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::OnUpdate(TweenCallback fn) const {
  With(id_, [&](Node& n) { n.onUpdate = std::move(fn); });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::OnStepComplete(TweenCallback fn) const {
  With(id_, [&](Node& n) { n.onStepComplete = std::move(fn); });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::OnComplete(TweenCallback fn) const {
  With(id_, [&](Node& n) { n.onComplete = std::move(fn); });
  return Me();
}
template <class Self>
Self TweenSettings<Self>::OnKill(TweenCallback fn) const {
  With(id_, [&](Node& n) { n.onKill = std::move(fn); });
  return Me();
}

// The member templates are defined only here and the header declares these two extern, so another
// Self type needs its own line.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

Sequence Sequence::Append(const TweenHandle& t) const {
  if (SequenceNode* s = Building(id_))
    if (auto n = Nestable(t)) s->Place(s->duration, std::move(n));
  return *this;
}

Sequence Sequence::Join(const TweenHandle& t) const {
  // lastAt stays put when AppendInterval lengthens the sequence, so a tween joined after an
  // interval still starts with the last placed one.
  if (SequenceNode* s = Building(id_))
    if (auto n = Nestable(t)) s->Place(s->lastAt, std::move(n));
  return *this;
}

Sequence Sequence::Insert(float atTime, const TweenHandle& t) const {
  if (SequenceNode* s = Building(id_))
    if (auto n = Nestable(t)) s->Place(std::max(0.0f, atTime), std::move(n));
  return *this;
}

Sequence Sequence::Prepend(const TweenHandle& t) const {
  if (SequenceNode* s = Building(id_))
    if (auto n = Nestable(t)) {
      // The node must be measured before it is moved away. With 2 seconds of items, prepending a 1
      // second tween with 0.5 delay moves them by 1.5 and makes the duration 3.5.
      s->Shift(n->delay + n->Total());
      s->Place(0, std::move(n));
    }
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (SequenceNode* s = Building(id_)) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (SequenceNode* s = Building(id_)) s->Shift(std::max(0.0f, seconds));
  return *this;
}

Sequence Sequence::AppendCallback(TweenCallback fn) const {
  // Calls are placed within a single loop, so one loop's length is used; the total would be -1 for
  // endless loops.
  return InsertCallback(Duration(false), std::move(fn));
}

Sequence Sequence::InsertCallback(float atTime, TweenCallback fn) const {
  if (SequenceNode* s = Building(id_)) {
    atTime = std::max(0.0f, atTime);
    // Kept in time order; callbacks at the same time run in the order they were added.
    auto it = std::upper_bound(s->calls.begin(), s->calls.end(), atTime,
                               [](float t, const SequenceNode::Call& c) { return t < c.at; });
    s->calls.insert(it, {atTime, std::move(fn)});
    // A call past the last item stretches the sequence, otherwise its time would not be reached.
    s->duration = std::max(s->duration, atTime);
  }
  return *this;
}

}  // namespace eng
