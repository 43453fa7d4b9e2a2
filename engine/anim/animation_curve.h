#pragma once
// A curve of keys (time, value, in and out tangents) evaluated as cubic Hermite segments.
// Past its first and last key it clamps, loops or ping-pongs. An infinite tangent makes the
// segment a step (the value holds until the next key).
#include <cstddef>
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  // 0 for an empty curve, the key's value for a curve of one key.
  float Evaluate(float time) const;
  // Keeps the keys sorted by time; a key at an existing time replaces it.
  void AddKey(const Keyframe& key);
  void AddKey(float time, float value) { AddKey({time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  size_t length() const { return keys_.size(); }
  void SetWrap(WrapMode both) { preWrapMode = postWrapMode = both; }

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

private:
  float Wrap(float time) const;
  std::vector<Keyframe> keys_;
};

}  // namespace eng
