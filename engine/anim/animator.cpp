/*
 * Advances the playing state's clock, samples its tracks and pose function into a Pose, writes
 * that to the child transforms and then fires the events the step passed. Play and CrossFade only
 * choose the states and reset the clocks; the pose changes at the next Step. Playing states refer
 * to their definitions by index, so states are replaced in place and not removed. A serial number,
 * raised at each state change, lets event delivery notice that a handler has switched states.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/log/safe_call.h"
#include "engine/object/euler.h"
#include "engine/object/transform.h"

namespace eng {

BonePose& Pose::operator[](const std::string& path) {
  auto it = bones_.find(path);
  if (it == bones_.end()) it = bones_.emplace(path, rest_(path)).first;
  return it->second;
}

AnimatorState& Animator::AddState(AnimatorState state) {
  // Norm divides by the duration and Sample uses it in fmod, so zero must not get through.
  state.duration = std::max(state.duration, 1e-4f);
  // Replacing in place keeps the indices in current_ and previous_ valid. Adding a new name may
  // move the vector, so a reference returned earlier may no longer hold.
  for (AnimatorState& s : states_)
    if (s.name == state.name) return s = std::move(state);
  states_.push_back(std::move(state));
  return states_.back();
}

bool Animator::HasState(const std::string& name) const { return Find(name, nullptr) != nullptr; }

const AnimatorState* Animator::Find(const std::string& name, int* index) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) {
      if (index) *index = int(i);
      return &states_[i];
    }
  return nullptr;
}

void Animator::Play(const std::string& state) {
  int index = -1;
  if (!Find(state, &index)) {
    log::Warn("Animator> no state '" + state + "' on '" + sceneObject().name + "'");
    return;
  }
  current_ = {state, index, 0, true};
  previous_ = {};
  fadeLength_ = fadeTime_ = 0;
  // Raised even when the same state restarts, which a name comparison would miss.
  ++playSerial_;
}

void Animator::CrossFade(const std::string& state, float seconds) {
  if (seconds <= 0 || current_.state < 0) {
    Play(state);
    return;
  }
  int index = -1;
  if (!Find(state, &index)) {
    log::Warn("Animator> no state '" + state + "' on '" + sceneObject().name + "'");
    return;
  }
  // A fade already running loses its older state here, so at most two states are blended.
  previous_ = current_;
  current_ = {state, index, 0, true};
  fadeLength_ = seconds;
  fadeTime_ = 0;
  ++playSerial_;
}

float Animator::Norm(const Playing& p) const {
  if (p.state < 0) return 0;
  const AnimatorState& s = states_[size_t(p.state)];
  float n = p.time / s.duration;
  // After 5 seconds of a 2-second state this is 2.5 when looping and 1 otherwise.
  return s.loop ? n : std::min(n, 1.0f);
}

float Animator::normalizedTime() const { return Norm(current_); }

void Animator::Start() {
  begun_ = true;
  // A state chosen by Play before Start is kept.
  if (current_.state >= 0 || states_.empty()) return;
  Play(defaultState.empty() ? states_.front().name : defaultState);
}

void Animator::OnEnable() {
  // Before Start has run, the choice of the first state is left to Start.
  if (!begun_ || states_.empty()) return;
  Play(defaultState.empty() ? states_.front().name : defaultState);
}

void Animator::Update() {
  const FrameTime& t = Engine::Current().time();
  Step(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Step(float dt) {
  if (current_.state < 0) return;
  dt = std::max(0.0f, dt) * speed;
  const AnimatorState& cur = states_[size_t(current_.state)];
  // The event window excludes its lower end, so a fresh state begins at -1 to let an event at time
  // 0 fire.
  float before = current_.eventsFromStart ? -1 : Norm(current_);
  current_.eventsFromStart = false;
  current_.time += dt * cur.speed;
  if (previous_.state >= 0) previous_.time += dt * states_[size_t(previous_.state)].speed;
  if (fadeLength_ > 0) {
    // Fade time follows the animator's speed but not the state's: at speed 2 a fade of 0.5 seconds
    // takes 0.25.
    fadeTime_ += dt;
    if (fadeTime_ >= fadeLength_) {
      fadeLength_ = fadeTime_ = 0;
      previous_ = {};
    }
  }

  Pose pose([this](const std::string& path) { return Rest(path); });
  Sample(current_, pose);
  if (previous_.state >= 0 && fadeLength_ > 0) {
    Pose old([this](const std::string& path) { return Rest(path); });
    Sample(previous_, old);
    float w = std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f);
    for (const auto& [path, from] : old.bones()) {
      // A bone that only the old state moves is created here at its rest pose, so it blends back
      // to rest.
      BonePose& to = pose[path];
      to.position = glm::mix(from.position, to.position, w);
      to.scale = glm::mix(from.scale, to.scale, w);
      to.rotation = glm::slerp(
          from.rotation, glm::dot(from.rotation, to.rotation) < 0 ? -to.rotation : to.rotation, w);
    }
    // Bones only the new state moves blend in from their rest pose.
    for (auto& [path, to] : pose.bones()) {
      // The loop above already blended these, and a second blend would distort them.
      if (old.bones().count(path)) continue;
      BonePose rest = Rest(path);
      to.position = glm::mix(rest.position, to.position, w);
      to.scale = glm::mix(rest.scale, to.scale, w);
      to.rotation = glm::slerp(rest.rotation, to.rotation, w);
    }
  }
  for (const auto& [path, b] : pose.bones()) {
    if (Transform* tr = Bone(path)) {
      tr->localPosition = b.position;
      tr->localRotation = b.rotation;
      tr->localScale = b.scale;
    }
  }
  // Handlers run after the transforms are written, so they see this step's pose.
  FireEvents(before, Norm(current_), cur);
}

void Animator::Sample(const Playing& p, Pose& pose) const {
  const AnimatorState& s = states_[size_t(p.state)];
  float t = s.loop ? std::fmod(p.time, s.duration) : std::min(p.time, s.duration);
  // Tracks collect Euler overrides per bone, applied over the rest rotation at the end.
  std::map<std::string, glm::vec3> euler;
  for (const Track& tr : s.tracks) {
    BonePose& b = pose[tr.path];
    float v = tr.curve.Evaluate(t);
    int c = int(tr.channel);
    if (c <= int(Channel::PositionZ)) {
      b.position[c] = v;
    } else if (c <= int(Channel::RotationZ)) {
      auto it = euler.find(tr.path);
      // Starting from the bone's current angles lets a track for one axis keep the other two.
      if (it == euler.end()) it = euler.emplace(tr.path, ToEulerDegrees(b.rotation)).first;
      it->second[c - int(Channel::RotationX)] = v;
    } else {
      b.scale[c - int(Channel::ScaleX)] = v;
    }
  }
  for (const auto& [path, e] : euler) pose[path].rotation = EulerDegrees(e);
  // Runs after the tracks, so the function can read or override what they set.
  if (s.pose) {
    float n = t / s.duration;
    SafeCall("Animator.Pose '" + s.name + "'", [&] { s.pose(n, pose); });
  }
}

void Animator::FireEvents(float fromNorm, float toNorm, const AnimatorState& s) {
  // A paused state, or one held at its end, covers no new time and fires nothing.
  if (s.events.empty() || toNorm <= fromNorm) return;
  int serial = playSerial_;
  // Copied because a handler may replace the state that s refers to.
  std::string stateName = s.name;
  std::vector<AnimationEvent> events = s.events;  // a handler may add states
  std::sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
    return a.normalizedTime < b.normalizedTime;
  });
  int firstPass = std::max(0, int(std::floor(fromNorm)));
  // A state that does not loop has one pass, ending at 1.
  int lastPass = s.loop ? int(std::floor(toNorm)) : 0;
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& e : events) {
      float at = float(pass) + std::clamp(e.normalizedTime, 0.0f, 1.0f);
      // Going from 0.9 to 1.3 in a looping state, an event at 0.25 is tried at 0.25 and 1.25, and
      // only the second fires.
      if (!(fromNorm < at && at <= toNorm)) continue;
      std::string what = "Animator.Event '" + e.name + "' of '" + stateName + "'";
      SafeCall(what, [&] { onEvent(e.name); });
      // By index: a handler may add components.
      const auto& comps = sceneObject().components();
      for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c); r && c->isActiveAndEnabled())
          SafeCall(what, [&] { r->OnAnimationEvent(e.name); });
      }
      // Checked after the receivers, so all of them are offered the current event; the remaining
      // events are dropped.
      if (playSerial_ != serial || !IsAlive()) return;  // a handler changed the state
    }
  }
}

// Reads the transform once and caches it. The first call for a bone must come before Step writes
// to it, or an animated pose would be stored as rest; sampling before writing ensures this.
BonePose Animator::Rest(const std::string& path) {
  auto it = rest_.find(path);
  if (it != rest_.end()) return it->second;
  BonePose b;
  if (Transform* tr = Bone(path)) b = {tr->localPosition, tr->localRotation, tr->localScale};
  rest_[path] = b;
  return b;
}

Transform* Animator::Bone(const std::string& path) {
  auto it = bones_.find(path);
  // An empty reference is looked up again, so a child that appears later is still found.
  if (it != bones_.end() && it->second) return &it->second->transform();
  SceneObject* o = path.empty() ? &sceneObject() : sceneObject().FindChild(path);
  bones_[path] = Ref<SceneObject>(o);
  return o ? &o->transform() : nullptr;
}

}  // namespace eng
