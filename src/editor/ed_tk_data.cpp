/*
 * Builds a JSON array from floats, storing finite whole values below 1e9 in size as integers: 15.0
 * becomes 15, while 2.5 stays a fraction.
 */
#include "src/editor/ed_tk_data.h"

#include <cmath>
#include <cstdint>

namespace EdTkData {

eng::Json Array(std::initializer_list<float> values) {
  eng::Json out = eng::Json::array();
  for (float v : values) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e9f)
      out.push_back(static_cast<int64_t>(v));
    else
      out.push_back(static_cast<double>(v));
  }
  return out;
}

}  // namespace EdTkData
