#pragma once
// Request targets: percent-decoding and the "data" value of a command.
#include <optional>
#include <string>
#include <string_view>

namespace srv {

// Decodes %XX escapes; '+' stays '+' (the game's client never form-encodes, and a level's
// numbers may hold "e+"). None for a broken escape.
std::optional<std::string> PercentDecode(std::string_view text);

struct SplitTarget {
  std::string_view path;
  std::string_view query;  // after '?', may be empty
};
SplitTarget Split(std::string_view target);

// The value of "data" in a query. The game sends it as the only parameter and does not
// escape '&', so a query that starts with "data=" is the value whole; otherwise the
// parameter is looked for among '&'-separated ones.
std::optional<std::string> DataParameter(std::string_view query);

}  // namespace srv
