#pragma once
// Piecewise-linear colour and value ramps over 0..1 (a particle's life).
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/render/color.h"

namespace eng {

namespace gradient_detail {

inline float Mix(float a, float b, float k) { return a + (b - a) * k; }
inline Color Mix(const Color& a, const Color& b, float k) {
  return {Mix(a.r, b.r, k), Mix(a.g, b.g, k), Mix(a.b, b.b, k), Mix(a.a, b.a, k)};
}

// The end keys hold past the ends; empty answers the given value.
template <class T>
T Evaluate(const std::vector<std::pair<float, T>>& keys, float t, T empty) {
  if (keys.empty()) return empty;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      const auto& [t0, a] = keys[i - 1];
      const auto& [t1, b] = keys[i];
      return Mix(a, b, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
    }
  return keys.back().second;
}

}  // namespace gradient_detail

struct Gradient {
  std::vector<std::pair<float, Color>> keys;  // by time, 0..1

  // White when empty; the end keys hold past the ends.
  Color Evaluate(float t) const { return gradient_detail::Evaluate(keys, t, Color{}); }
};

struct Ramp {
  std::vector<std::pair<float, float>> keys;  // by time, 0..1

  // 1 when empty; the end keys hold past the ends.
  float Evaluate(float t) const { return gradient_detail::Evaluate(keys, t, 1.0f); }
};

}  // namespace eng
