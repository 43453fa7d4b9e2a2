/*
 * Parses the arguments and hands valid options to RunGame, whose result is the exit code; help and
 * version requests end with 0 and a bad command line with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedOptions parsed = ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "monowheel: %s\n\n%s", parsed.error.c_str(), Usage().c_str());
    return 2;
  }
  const Options& o = *parsed.options;
  if (o.help) {
    std::printf("%s", Usage().c_str());
    return 0;
  }
  if (o.version) {
    std::printf("%s\n", VersionText().c_str());
    return 0;
  }
  return RunGame(o);
}
