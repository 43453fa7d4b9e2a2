#pragma once
// The source tree's includes as a graph of folders, and the layer rules it must keep:
// which top-level trees may include which, where the platform libraries' headers may be
// included, and which folder cycles exist (only the ones named as allowed may). The rules
// themselves are in include_rules.cpp; docs/architecture.md explains them.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace include_check {

struct Include {
  std::string file;  // relative to the root, e.g. "src/stage/item.h"
  int line = 0;
  std::string target;   // as written between the quotes or angle brackets
  bool system = false;  // <...>
};

struct Rules {
  // Folders scanned, relative to the root.
  std::vector<std::string> scanned;
  // A project include from a file under the first prefix may only reach the listed prefixes.
  std::vector<std::pair<std::string, std::vector<std::string>>> mayInclude;
  // A system header starting with the first text may only be included from the listed folder
  // prefixes.
  std::vector<std::pair<std::string, std::vector<std::string>>> systemHeaders;
  // Groups of folders that may include each other (a designed cycle). Any other cycle among
  // folders is a fault.
  std::vector<std::set<std::string>> allowedCycles;
};

// The rules of this project.
Rules ProjectRules();

// Every #include of the C++ files below the scanned folders.
std::vector<Include> ReadIncludes(const std::string& root, const Rules& rules);

// The faults, one line each, empty when the tree keeps the rules.
std::vector<std::string> Check(const std::vector<Include>& includes, const Rules& rules);

}  // namespace include_check
