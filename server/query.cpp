/*
 * Cuts a request target at its first '?' and finds the decoded "data" value in a query; the views
 * Split returns point into the caller's text and must not outlive it.
 */
#include "server/query.h"

#include "engine/url/percent_encoding.h"

namespace srv {

SplitTarget Split(std::string_view target) {
  auto q = target.find('?');
  if (q == std::string_view::npos) return {target, {}};
  return {target.substr(0, q), target.substr(q + 1)};
}

std::optional<std::string> DataParameter(std::string_view query) {
  constexpr std::string_view Key = "data=";
  if (query.starts_with(Key)) return eng::url::PercentDecode(query.substr(Key.size()));
  size_t pos = 0;
  while (pos <= query.size()) {
    size_t end = query.find('&', pos);
    if (end == std::string_view::npos) end = query.size();
    std::string_view part = query.substr(pos, end - pos);
    if (part.starts_with(Key)) return eng::url::PercentDecode(part.substr(Key.size()));
    // After the last part this is size + 1, which ends the loop.
    pos = end + 1;
  }
  return std::nullopt;
}

}  // namespace srv
