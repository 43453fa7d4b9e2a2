#pragma once
// A JSON number as an integer of a given type, only when it is one: 1e300 or 3e19 never
// reach a cast that would be undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "engine/json/json.h"

namespace eng {

// The value when `j` is a whole number that T holds exactly; none otherwise (not a number,
// a fraction, or out of T's range).
template <class T>
std::optional<T> JsonInteger(const Json& j) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  using Lim = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(Lim::max())) return std::nullopt;
    return static_cast<T>(v);
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(Lim::max()))
        return std::nullopt;
    } else {
      if (v < static_cast<int64_t>(Lim::min()) || v > static_cast<int64_t>(Lim::max()))
        return std::nullopt;
    }
    return static_cast<T>(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Bounds as doubles: max() + 1 is a power of two, so the comparison is exact.
    if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(Lim::min()) ||
        d >= static_cast<double>(Lim::max()) + 1.0)
      return std::nullopt;
    return static_cast<T>(d);
  }
  return std::nullopt;
}

}  // namespace eng
