/*
 * Turns command-line words into an Options value, or into an error text with no options.
 * ParseOptions fills two tables, one of options that take a value and one of plain switches, whose
 * entries write into the same local Options; eng::cli::Walk goes through the arguments with them,
 * and the rules between options are checked afterwards. Usage and VersionText only build text for
 * the caller to print.
 */
#include "app/options.h"

#include <map>

#include "engine/core/command_line.h"

#ifndef MONOWHEEL_VERSION
#define MONOWHEEL_VERSION "0"
#endif

// The defaults quoted here are typed by hand, so a change to Options, such as commandPort 8888 or
// filePort 80, has to be made here too.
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
         "  --control MODE       how the robot is steered: touch (default) or buttons\n"
         "  --server-host HOST   game server host (default: the built-in one)\n"
         "  --command-port N     game server command port (default 8888)\n"
         "  --file-port N        game server file port (default 80)\n"
         "  --screenshot FILE    with --frames N: write the last frame as PNG, then exit\n"
         "  --help, --version\n";
}

std::string VersionText() { return std::string("monowheel ") + MONOWHEEL_VERSION + " (app 550)"; }

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  using eng::cli::ParseNumber;
  using eng::cli::Text;
  Options o;
  // The lambdas capture o by reference, so the table must not outlive this call. They return false
  // to refuse a value: --frames 0 is refused although 0 is the field's default for no limit, and
  // --fps takes 0.5 or 10000 but not 0 or 10001.
  std::map<std::string, eng::cli::ValueFn> valued = {
      {"--frames", [&](const std::string& v) { return ParseNumber(v, o.frames) && o.frames > 0; }},
      {"--fps",
       [&](const std::string& v) { return ParseNumber(v, o.fps) && o.fps > 0 && o.fps <= 10000; }},
      {"--scene", Text(o.scene)},
      {"--data-dir", Text(o.dataDir)},
      {"--package-dir", Text(o.packageDir)},
      {"--log-file", Text(o.logFile)},
      {"--stage", Text(o.stage)},
      {"--screenshot", Text(o.screenshot)},
      {"--control",
       [&](const std::string& v) {
         if (v != "touch" && v != "buttons") return false;
         o.buttonsControl = v == "buttons";
         return true;
       }},
      {"--server-host", Text(o.serverHost)},
      {"--command-port",
       [&](const std::string& v) {
         return ParseNumber(v, o.commandPort) && o.commandPort > 0 && o.commandPort < 65536;
       }},
      {"--file-port",
       [&](const std::string& v) {
         return ParseNumber(v, o.filePort) && o.filePort > 0 && o.filePort < 65536;
       }},
      {"--seed",
       [&](const std::string& v) {
         // Parsed into a local first, so o.seed stays empty unless a number was read, and a given
         // 0 still counts as a seed.
         uint32_t s = 0;
         if (!ParseNumber(v, s)) return false;
         o.seed = s;
         return true;
       }},
  };
  std::map<std::string, bool*> switches = {{"--headless", &o.headless},
                                           {"--log-events", &o.logEvents},
                                           {"--autoplay", &o.autoplay},
                                           {"--help", &o.help},
                                           {"-h", &o.help},
                                           {"--version", &o.version}};
  if (std::string error = eng::cli::Walk(args, valued, switches); !error.empty())
    return {std::nullopt, error};
  // Checked after the walk, so the two options may come in either order; frames is still 0 when
  // --frames was not given.
  if (!o.screenshot.empty() && o.frames <= 0)
    return {std::nullopt, "--screenshot needs --frames N"};
  // The autoplay steers with the finger's drag, which the buttons do not read.
  if (o.autoplay && o.buttonsControl) return {std::nullopt, "--autoplay needs --control touch"};
  return {o, {}};
}
