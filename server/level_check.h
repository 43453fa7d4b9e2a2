#pragma once
// Whether a JSON value is a level as the editor exports it.
#include <nlohmann/json.hpp>
#include <string>

namespace srv {

// An object with "objects" (item id -> arrays of number arrays of at least x and z) and, when
// present, header keys of the types the game reads. On refusal, *why names the first fault.
bool IsLevelObject(const nlohmann::ordered_json& level, std::string* why);

}  // namespace srv
