#pragma once
// Piecewise-linear colour and value ramps over 0..1 (a particle's life).
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/render/color.h"

namespace eng {

struct Gradient {
  std::vector<std::pair<float, Color>> keys;  // by time, 0..1

  // White when empty; the end keys hold past the ends.
  Color Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
      if (t <= keys[i].first) {
        const auto& [t0, a] = keys[i - 1];
        const auto& [t1, b] = keys[i];
        float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
        return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                a.a + (b.a - a.a) * k};
      }
    return keys.back().second;
  }
};

struct Ramp {
  std::vector<std::pair<float, float>> keys;  // by time, 0..1

  // 1 when empty; the end keys hold past the ends.
  float Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
      if (t <= keys[i].first) {
        const auto& [t0, a] = keys[i - 1];
        const auto& [t1, b] = keys[i];
        float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
        return a + (b - a) * k;
      }
    return keys.back().second;
  }
};

}  // namespace eng
