/*
 * Advances a node along its own timeline and turns the time into loops, shown values and
 * callbacks. Seek walks forward loop by loop through Render, SeekBack jumps to an earlier time,
 * and Rewind returns to the first loop. Begin runs once before that and captures the start values.
 * A sequence's Render calls Seek or SeekBack on its children, so nesting repeats the same path.
 */
#include "engine/anim/tween_node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/tween_system.h"
#include "engine/log/safe_call.h"
#include "engine/random/random.h"

namespace eng::tween_detail {

void Fire(const TweenCallback& fn, const char* what) {
  if (!fn) return;
  if (TweenSystem* sys = TweenSystem::Current(); sys && sys->muted()) return;
  SafeCall(what, fn);
}

float Node::Eased(float t) const { return easeCurve ? easeCurve->Evaluate(t) : EaseValue(ease, t); }

void Node::Begin() {
  if (started) return;
  started = true;
  // A zero-length tween cannot loop without end.
  if (duration <= 0) loops = 1;
  Startup();
  Fire(onStart, "Tween.OnStart");
}

void Node::Seek(float t) {
  Begin();
  // Frame deltas summed in floats fall a hair short of round durations.
  if (Finite() && t > Total() - TimeEpsilon) t = Total();
  if (t < time) {
    SeekBack(t);
    return;
  }
  // With duration 1, 3 loops and time 0.5, Seek(2.2) has 1.7 to spend: 0.5 ends loop 0, 1 plays
  // loop 1, and 0.2 lands in the last.
  float remaining = t - time;
  // Bounded for a very long hitch on a very short looping tween.
  for (int step = 0; step < 100000; ++step) {
    bool lastLoop = Finite() && loop >= FiniteLoops() - 1;
    float room = duration - pos;
    if (remaining < room - TimeEpsilon || lastLoop || duration <= 0) {
      float to = std::min(pos + remaining, duration);
      Render(rendered ? pos : -1, to, loop);
      rendered = true;
      pos = to;
      break;
    }
    Render(rendered ? pos : -1, duration, loop);
    remaining = std::max(0.0f, remaining - room);
    Fire(onStepComplete, "Tween.OnStepComplete");
    if (killed) return;
    ++loop;
    pos = 0;
    // Makes the next Render get from = -1, so a sequence also fires calls placed at time 0.
    rendered = false;
    OnLoopBegin(loop);
  }
  time = loop * duration + pos;
  Fire(onUpdate, "Tween.OnUpdate");
  if (Finite() && loop >= FiniteLoops() - 1 && pos >= duration && !completed && !killed) {
    // Set before the callbacks, so one that calls Kill(true) does not complete the tween again.
    completed = true;
    Fire(onStepComplete, "Tween.OnStepComplete");
    Fire(onComplete, "Tween.OnComplete");
  }
}

void Node::SeekBack(float t) {
  t = std::max(t, 0.0f);
  // The exact end belongs to the last loop: with duration 1 and 2 loops, t = 2 gives loop 1 and
  // pos 1.
  loop = duration > 0 ? std::min(int(t / duration), FiniteLoops() - 1) : 0;
  pos = t - loop * duration;
  time = t;
  completed = false;
  Render(pos, pos, loop);
}

void Node::Rewind() {
  if (!started) return;
  RewindChildren();
  loop = 0;
  pos = 0;
  time = 0;
  completed = false;
  rendered = false;
  ShowStart();
}

void ShakeNode::Startup() {
  if (capture && !Lost()) capture();
  // vibrato counts swings per second: 10 over 0.5 seconds gives 5 segments, with four swing points
  // between the zero ends.
  int n = std::max(2, int(std::round(float(vibrato) * duration)));
  points.assign(size_t(n) + 1, glm::vec3(0.0f));
  glm::vec3 dir = Random::onUnitSphere();
  for (int i = 1; i < n; ++i) {
    if (i > 1) {
      // Swing back the other way, turned by up to `randomness` degrees.
      glm::vec3 side = glm::cross(dir, Random::onUnitSphere());
      // A random axis almost parallel to dir leaves no usable side to normalize, so a fixed one
      // steps in.
      if (glm::length(side) < 1e-4f) side = glm::cross(dir, glm::vec3(0.3f, 1, 0.1f));
      float angle = glm::radians(Random::Range(-randomness, randomness));
      dir = glm::angleAxis(angle, glm::normalize(side)) * -dir;
    }
    float fade = fadeOut ? 1.0f - float(i) / float(n) : 1.0f;
    points[size_t(i)] = dir * strength * fade;
  }
}

void ShakeNode::Render(float, float to, int) {
  if (Lost() || !apply || points.size() < 2) return;
  float t = duration > 0 ? std::clamp(Eased(to / duration), 0.0f, 1.0f) : 1.0f;
  int n = int(points.size()) - 1;
  float f = t * float(n);
  // At t = 1 the index stays on the last segment with frac 1, which gives the zero end point
  // without reading past the array.
  int i = std::min(int(f), n - 1);
  float frac = f - float(i);
  apply(glm::mix(points[size_t(i)], points[size_t(i) + 1], frac), snapping);
}

void SequenceNode::Place(float at, std::unique_ptr<Node> n) {
  n->nested = true;
  if (n->loops < 0) n->loops = 1;
  duration = std::max(duration, at + n->delay + n->Total());
  lastAt = at;
  items.push_back({at, std::move(n), -1});
}

void SequenceNode::Shift(float by) {
  for (Item& it : items) it.at += by;
  for (Call& c : calls) c.at += by;
  duration += by;
}

void SequenceNode::Render(float from, float to, int loopIndex) {
  bool back = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  // Time runs mirrored in odd yoyo loops: with duration 3, to = 1 shows the children at 2.
  float pt = back ? duration - to : to;
  float pf = from < 0 ? (back ? duration + 1 : -1) : (back ? duration - from : from);
  for (Item& it : items) {
    Node& c = *it.node;
    if (c.killed) continue;
    float local = pt - (it.at + c.delay);
    // Not reached yet, and already showing its start (unstarted, or rewound at a loop
    // start): rendering it would hide the child that is playing now.
    if (local < 0 && (!c.started || c.time <= 0)) continue;
    // A child passed over entirely in one long frame is still taken to its end.
    local = std::clamp(local, 0.0f, c.Total());
    // A finished child is left alone, as writing its end again would cover a later child on the
    // same property.
    if (local == it.last) continue;
    it.last = local;
    if (local >= c.time)
      c.Seek(local);
    else
      c.SeekBack(local);
    if (killed) return;
  }
  // The range excludes its start and includes its end: going from 1 to 1.1 fires a call at 1.1,
  // and the next pass begins after it.
  if (pt >= pf) {
    for (size_t i = 0; i < calls.size() && !killed; ++i)
      if (pf + TimeEpsilon < calls[i].at && calls[i].at <= pt + TimeEpsilon)
        Fire(calls[i].fn, "Sequence.Callback");
  } else {
    for (size_t i = calls.size(); i-- > 0 && !killed;)
      if (pt - TimeEpsilon <= calls[i].at && calls[i].at < pf - TimeEpsilon)
        Fire(calls[i].fn, "Sequence.Callback");
  }
}

void SequenceNode::OnLoopBegin(int) {
  // A yoyo loop plays back from where the children ended, so they must not jump to their starts.
  if (loopType != LoopType::Yoyo) RewindChildren();
}

void SequenceNode::RewindChildren() {
  // Goes backwards so that, where several children move the same property, the first one's start
  // value is shown last and stays.
  for (size_t i = items.size(); i-- > 0;) {
    items[i].node->Rewind();
    items[i].last = -1;
  }
}

}  // namespace eng::tween_detail
