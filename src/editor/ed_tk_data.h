#pragma once
// The data arrays the kits add: a whole number is written as one ([2, 15, -2], as the
// shipped levels have it), anything else as a fraction.
#include <initializer_list>

#include "engine/json/json.h"

namespace EdTkData {

eng::Json Array(std::initializer_list<float> values);

}  // namespace EdTkData
