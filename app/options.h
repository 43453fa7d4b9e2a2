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
  std::string stage;            // level file of the round that --scene a_game opens
  bool autoplay = false;        // the round plays itself
  bool buttonsControl = false;  // --control buttons: held keys and pad sides steer the round
  // Game server: empty host keeps the built-in one.
  std::string serverHost;
  int commandPort = 8888;
  int filePort = 80;
  std::string screenshot;  // PNG of the last frame of --frames N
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
