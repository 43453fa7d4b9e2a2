// Fails the build when an include breaks the layers (see docs/architecture.md).
#include <cstdio>

#include "include_graph.h"

// Exits with 0 when no fault is found, 1 when there are some and 2 for a wrong argument count.
// Both calls get the same rules: one takes the scanned folders from them, the other the limits.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: include_check SOURCE_ROOT\n");
    return 2;
  }
  include_check::Rules rules = include_check::ProjectRules();
  std::vector<std::string> faults =
      include_check::Check(include_check::ReadIncludes(argv[1], rules), rules);
  for (const std::string& f : faults) std::fprintf(stderr, "include_check: %s\n", f.c_str());
  if (!faults.empty())
    std::fprintf(stderr, "include_check: %zu fault(s); the layers are in docs/architecture.md\n",
                 faults.size());
  return faults.empty() ? 0 : 1;
}
