#include "app/options.h"

#include <charconv>
#include <functional>
#include <map>

#ifndef MONOWHEEL_VERSION
#define MONOWHEEL_VERSION "0"
#endif

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string Usage() {
  return "Usage: monowheel [options]\n"
         "  --headless           no window, sound or GPU\n"
         "  --frames N           run N frames, then exit\n"
         "  --fps F              fixed time step of 1/F seconds per frame\n"
         "  --scene NAME         first scene (default a_loader)\n"
         "  --data-dir DIR       writable data folder\n"
         "  --package-dir DIR    read-only package folder\n"
         "  --log-file PATH      log file (default ~/.local/state/monowheel/monowheel.log)\n"
         "  --seed N             seed of the random numbers\n"
         "  --log-events         log every fire of an event channel\n"
         "  --stage FILE         level file of the round (with --scene a_game)\n"
         "  --autoplay           the round steers itself\n"
         "  --server-host HOST   game server host (default: the built-in one)\n"
         "  --command-port N     game server command port (default 8888)\n"
         "  --file-port N        game server file port (default 80)\n"
         "  --screenshot FILE    with --frames N: write the last frame as PNG, then exit\n"
         "  --help, --version\n";
}

std::string VersionText() { return std::string("monowheel ") + MONOWHEEL_VERSION + " (app 550)"; }

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  Options o;
  using ValueFn = std::function<bool(const std::string&)>;
  std::map<std::string, ValueFn> valued = {
      {"--frames", [&](const std::string& v) { return ParseNumber(v, o.frames) && o.frames > 0; }},
      {"--fps", [&](const std::string& v) { return ParseNumber(v, o.fps) && o.fps > 0 && o.fps <= 10000; }},
      {"--scene", [&](const std::string& v) { o.scene = v; return !v.empty(); }},
      {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
      {"--package-dir", [&](const std::string& v) { o.packageDir = v; return !v.empty(); }},
      {"--log-file", [&](const std::string& v) { o.logFile = v; return !v.empty(); }},
      {"--stage", [&](const std::string& v) { o.stage = v; return !v.empty(); }},
      {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
      {"--server-host", [&](const std::string& v) { o.serverHost = v; return !v.empty(); }},
      {"--command-port", [&](const std::string& v) {
         return ParseNumber(v, o.commandPort) && o.commandPort > 0 && o.commandPort < 65536;
       }},
      {"--file-port", [&](const std::string& v) {
         return ParseNumber(v, o.filePort) && o.filePort > 0 && o.filePort < 65536;
       }},
      {"--seed", [&](const std::string& v) {
         uint32_t s = 0;
         if (!ParseNumber(v, s)) return false;
         o.seed = s;
         return true;
       }},
  };
  std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                        {"--log-events", &o.logEvents},
                                        {"--autoplay", &o.autoplay},
                                        {"--help", &o.help},
                                        {"-h", &o.help},
                                        {"--version", &o.version}};
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool inlineValue = false;
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    if (auto f = flags.find(a); f != flags.end() && !inlineValue) {
      *f->second = true;
      continue;
    }
    auto v = valued.find(a);
    if (v == valued.end()) return {std::nullopt, "unknown option '" + args[i] + "'"};
    if (!inlineValue) {
      if (i + 1 >= args.size()) return {std::nullopt, "option " + a + " needs a value"};
      value = args[++i];
    }
    if (!v->second(value)) return {std::nullopt, "bad value '" + value + "' for " + a};
  }
  if (!o.screenshot.empty() && o.frames <= 0) return {std::nullopt, "--screenshot needs --frames N"};
  return {o, {}};
}
