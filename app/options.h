#pragma once
// The command line of monowheel.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  long long frames = 0;  // 0: until the window closes
  double fps = 0;        // above 0: a fixed step of 1/fps seconds
  std::string scene = "a_loader";
  std::string dataDir;
  std::string packageDir;
  std::string logFile;  // empty: the default in the XDG state folder
  std::optional<uint32_t> seed;
  bool logEvents = false;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  std::optional<Options> options;  // none on error
  std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string Usage();
std::string VersionText();
