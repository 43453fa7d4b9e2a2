#pragma once
// Request targets: the path and the query, and the "data" value of a command.
#include <optional>
#include <string>
#include <string_view>

namespace srv {

struct SplitTarget {
  std::string_view path;
  std::string_view query;  // after '?', may be empty
};
SplitTarget Split(std::string_view target);

// The value of "data" in a query. The game sends it as the only parameter and does not
// escape '&', so a query that starts with "data=" is the value whole; otherwise the
// parameter is looked for among '&'-separated ones. None for a broken escape.
std::optional<std::string> DataParameter(std::string_view query);

}  // namespace srv
