// The one place the JSON readers' exceptions become an error text, for the callers that
// report failures that way.
#include "engine/json/json.h"

namespace eng {

std::optional<Json> TryParseJson(std::string_view text, std::string& error) {
  try {
    return ParseJson(text);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::optional<std::string> CompactJson(const Json& tree) {
  try {
    return tree.dump();
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

}  // namespace eng
