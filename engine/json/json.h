#pragma once
// The JSON tree: nlohmann's ordered_json, which keeps key order.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The general reader: strict JSON, and also keys and string values written without
// quotation marks ({cmd:none, uid:0}). Throws JsonError on text it cannot read.
Json ParseJson(std::string_view text);

bool JsonTooDeep(std::string_view text);

// Deepest nesting either reader accepts.
inline constexpr int MaxJsonDepth = 256;

}  // namespace eng
