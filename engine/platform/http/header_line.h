#pragma once
// One line of an answer's head into its fields, as every transport hands them on: the name in
// lower case, the value without surrounding blanks, the last of a name given twice kept.
#include <map>
#include <string>
#include <string_view>

namespace eng::http {

// False for a line that is no "name: value" field (a status line, the blank end line).
bool AddHeaderLine(std::string_view line, std::map<std::string, std::string>& fields);

}  // namespace eng::http
