/*
 * Inserts keys in time order, one per time, then finds the two keys around a requested time and
 * blends between them. Evaluate first sends the time through Wrap, which needs at least one key.
 * The factory functions build two-key curves through the same insertion, so the search can rely on
 * the order.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

void AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time)
    *it = key;
  else
    keys_.insert(it, key);
}

float AnimationCurve::Wrap(float time) const {
  float t0 = keys_.front().time, t1 = keys_.back().time;
  float len = t1 - t0;
  // An infinite time would turn fmod into NaN, so it is clamped to an end key.
  if (len <= 0 || !std::isfinite(time)) return std::clamp(time, t0, t1);
  WrapMode mode = time < t0 ? preWrapMode : time > t1 ? postWrapMode : WrapMode::Clamp;
  switch (mode) {
    case WrapMode::Clamp:
      return std::clamp(time, t0, t1);
    case WrapMode::Loop: {
      // With keys from 0 to 2, time 5 gives 1; -0.5 leaves a negative remainder and becomes 1.5.
      float r = std::fmod(time - t0, len);
      if (r < 0) r += len;
      return t0 + r;
    }
    case WrapMode::PingPong: {
      float r = std::fmod(time - t0, 2 * len);
      if (r < 0) r += 2 * len;
      return t0 + (r <= len ? r : 2 * len - r);
    }
  }
  return time;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_.front().value;
  float t = Wrap(time);
  // Finds the first key strictly after t, so a time exactly on a key starts that key's segment and
  // dt is above zero.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float v, const Keyframe& k) { return v < k.time; });
  if (hi == keys_.begin()) return keys_.front().value;
  if (hi == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  float dt = b.time - a.time;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the dt factor.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With equal times the second key replaces the first, leaving the constant v1.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

}  // namespace eng
