// The real program, run headless as a player's machine or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Starts the built program through a shell, captures what it prints, and checks its exit code,
// output and log from the outside. RunProgram builds the command line and fills a Result, and
// ReadFile loads the log that the run left behind. The fixture gives each test a temporary folder
// for the log file and, where a test passes one, the data folder. The exit code stays at -1 when
// the pipe cannot be opened or the shell does not exit normally, so such a run passes neither for
// success (0) nor for a refused option (2).
struct Result {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// Single quotes make the shell take spaces and special characters in a path literally. A single
// quote inside `s` would end the quoting early, so the text must not contain one.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// `prefix` goes before the program (an env call).
Result RunProgram(const std::string& args, const std::string& prefix = "") {
  const std::string bin = std::string(MONOWHEEL_BUILD_DIR) + "/bin/monowheel";
  Result r;
  // popen in "r" mode hands back standard output only, so 2>&1 is what brings the error stream
  // into the same pipe. The prefix goes in unquoted for the shell to split into words, and must
  // end with a space.
  FILE* p = popen((prefix + Quote(bin) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  // pclose returns a wait status, not an exit code, so WEXITSTATUS may be read only when WIFEXITED
  // holds.
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folders.
    dir = fs::temp_directory_path() /
          ("monowheel_program_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so an old folder of the same name could bring stale data or
    // logs into the test. Removing a path that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ProgramTest, HeadlessRunOfAFixedNumberOfFramesExitsCleanly) {
  const fs::path logFile = dir / "run.log";
  Result r = RunProgram("--headless --frames 120 --fps 60 --log-file " + Quote(logFile) +
                        " --data-dir " + Quote(dir / "data"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string log = ReadFile(logFile);
  EXPECT_NE(log.find("Engine> start, scene a_loader"), std::string::npos) << log;
  EXPECT_NE(log.find("Engine> ran 120 frames"), std::string::npos) << log;
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoFirstAndPlaysHeadlessAndSilent) {
  // No forced video or audio driver: nothing may open an unseen window or a sound device.
  const std::string clean = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u ALSOFT_DRIVERS ";
  // Two ways to have no display: the variable missing altogether, and set to a display number
  // where no server is expected.
  for (const std::string& env : {clean + "-u DISPLAY ", clean + "DISPLAY=:987 "}) {
    SCOPED_TRACE(env);
    // Both passes use the same log path, so a log left by the first could satisfy the second's
    // frame check.
    fs::remove(dir / "run.log");
    Result r = RunProgram("--frames 30 --fps 60 --log-file " + Quote(dir / "run.log") +
                              " --data-dir " + Quote(dir / "data"),
                          env);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')),
              "No display found: running Monowheel headless.")
        << r.output;
    // The output holds the error stream too, so lines that a library prints there by itself are
    // caught as well.
    for (const char* noise : {"ALSA", "AL lib", "Audio> no audio device", "could not", "error:"})
      EXPECT_EQ(r.output.find(noise), std::string::npos) << noise << " in:\n" << r.output;
    EXPECT_NE(ReadFile(dir / "run.log").find("Engine> ran 30 frames"), std::string::npos);
  }
}

TEST_F(ProgramTest, WithoutASoundDeviceOurWarningIsTheOnlySoundLine) {
  // A window (offscreen) so sound is tried, through ALSA with a configuration that has no
  // device at all, as on a machine without a sound card.
  std::ofstream(dir / "no_devices.conf") << "";
  const std::string noDevice =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u ALSOFT_LOGLEVEL "
      "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=" +
      Quote(dir / "no_devices.conf") + " ";
  const std::string args = "--frames 3 --fps 60 --log-file " + Quote(dir / "run.log") +
                           " --data-dir " + Quote(dir / "data");
  Result r = RunProgram(args, noDevice);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string warning = "Audio> no audio device";
  EXPECT_NE(r.output.find(warning), std::string::npos) << r.output;
  // First and last match at the same place means exactly one warning. The check before it rules
  // out both being npos.
  EXPECT_EQ(r.output.find(warning), r.output.rfind(warning)) << r.output;
  const std::string log = ReadFile(dir / "run.log");
  for (const char* noise : {"ALSA lib", "AL lib", "[ALSOFT]"}) {
    EXPECT_EQ(r.output.find(noise), std::string::npos) << noise << " in:\n" << r.output;
    EXPECT_EQ(log.find(noise), std::string::npos) << noise << " in:\n" << log;
  }
  // A log level the player asked OpenAL for is theirs to keep.
  r = RunProgram(args, noDevice + "ALSOFT_LOGLEVEL=1 ");
  // This also shows that the library does have something to say in this setup, so its silence
  // above means something.
  EXPECT_NE(r.output.find("AL lib"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, ScenesOpenedDirectlyRunAtTheTargetFrameRate) {
  // On the real clock: 31 frames at 60 a second take half a second, however fast they draw.
  for (const char* scene : {"a_winner", "a_start"}) {
    SCOPED_TRACE(scene);
    const fs::path logFile = dir / (std::string(scene) + ".log");
    // No --fps here, unlike the other runs that play frames.
    Result r = RunProgram("--headless --frames 31 --scene " + std::string(scene) + " --log-file " +
                          Quote(logFile) + " --data-dir " + Quote(dir / "data"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = ReadFile(logFile);
    const size_t at = log.find("Engine> ran 31 frames in ");
    ASSERT_NE(at, std::string::npos) << log;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "Engine> ran 31 frames in %lf s", &seconds), 1);
    // 31 frames have 30 gaps between them, and 30 / 60 = 0.5 s; 0.45 leaves a margin. There is no
    // upper limit, as a busy machine may take longer.
    EXPECT_GE(seconds, 0.45) << log;
  }
}

TEST_F(ProgramTest, UnknownFlagExitsTwoWithTheUsage) {
  // A log file is named although the run must fail, so that its absence at the end means
  // something.
  Result r = RunProgram("--bogus --log-file " + Quote(dir / "bogus.log"));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("unknown option '--bogus'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Usage: monowheel"), std::string::npos) << r.output;
  // Nothing ran, so nothing was logged.
  EXPECT_FALSE(fs::exists(dir / "bogus.log"));
}

TEST_F(ProgramTest, UnknownSceneExitsTwo) {
  Result r = RunProgram("--headless --frames 2 --fps 60 --scene nowhere --log-file " +
                        Quote(dir / "l.log") + " --data-dir " + Quote(dir / "data"));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("no scene named 'nowhere'"), std::string::npos) << r.output;
}

}  // namespace
