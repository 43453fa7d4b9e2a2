/*
 * Turns one raw line of a response head into a map entry, so a caller can pass a whole head line
 * by line and let non-fields drop out.
 */
#include "engine/platform/http/header_line.h"

#include <cctype>

namespace eng::http {

bool AddHeaderLine(std::string_view line, std::map<std::string, std::string>& fields) {
  size_t colon = line.find(':');
  if (line.substr(0, 5) == "HTTP/" || colon == std::string_view::npos || colon == 0) return false;
  std::string name(line.substr(0, colon));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  // Also removes the '\r' left when a head is split at '\n'.
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
    value.remove_suffix(1);
  fields[name] = std::string(value);
  return true;
}

}  // namespace eng::http
