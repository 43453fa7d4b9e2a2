// The first run of the real program: killed at any moment it leaves a data folder that the
// next start completes, and a round opened straight away starts without an error.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/json.h"

namespace {

namespace fs = std::filesystem;

const std::string Bin = std::string(MONOWHEEL_BUILD_DIR) + "/bin/monowheel";
const fs::path Package = fs::path(MONOWHEEL_BUILD_DIR) / "bin" / "package";

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A loopback port nobody listens on: the start-up's refresh fails at once.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // Port 0 in the zeroed address lets the system pick a free port, which getsockname then reads
  // back.
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  close(fd);
  return port;
}

std::vector<std::string> ShippedNames() {
  std::vector<std::string> names;
  for (const auto& n : eng::Json::parse(ReadFile(Package / "file_list.json")))
    names.push_back(n.get<std::string>());
  return names;
}

// Gives each test its own folder and a closed port. Args builds a command line, Spawn starts it,
// and Wait has to follow each Spawn to reap the child.
class FirstRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep parallel runs apart; the folder is cleared first in
    // case an earlier process had the same id.
    dir = fs::temp_directory_path() /
          ("monowheel_first_run_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    port = std::to_string(ClosedPort());
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Args(const fs::path& data, const std::vector<std::string>& extra) {
    std::vector<std::string> a = {Bin,
                                  "--headless",
                                  "--fps",
                                  "60",
                                  "--data-dir",
                                  data.string(),
                                  "--log-file",
                                  (dir / "run.log").string(),
                                  "--server-host",
                                  "127.0.0.1",
                                  "--file-port",
                                  port,
                                  "--command-port",
                                  port};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }

  // Starts the program with its output thrown away; the caller waits or kills.
  static pid_t Spawn(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      // execv takes a null-terminated array of char*; the strings stay owned by args, which lives
      // on in the child's copy of memory.
      for (const std::string& s : args) argv.push_back(const_cast<char*>(s.c_str()));
      argv.push_back(nullptr);
      FILE* devnull = std::fopen("/dev/null", "w");
      if (devnull) {
        dup2(fileno(devnull), 1);
        dup2(fileno(devnull), 2);
      }
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
      // the test, and 127 fails the caller's check for 0.
      _exit(127);
    }
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, so a check for 0 catches crashes as
    // well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string port;
};

}  // namespace

TEST_F(FirstRunTest, ARoundOpenedStraightAwayOnAnEmptyFolderLogsNoError) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // The round's scene is named directly, so this single start has to fill the empty folder and
  // open the stage.
  ASSERT_EQ(Wait(Spawn(Args(data, {"--frames", "30", "--scene", "a_game", "--stage", "101.json"}))),
            0);
  const std::string log = ReadFile(dir / "run.log");
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
  // Also proves that the log was written, since an empty one would pass the check above.
  EXPECT_NE(log.find("NetCore> First run"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(data / "save_file.json"));
}

TEST_F(FirstRunTest, AFirstRunKilledAtAnyMomentIsCompletedByTheNextStart) {
  const std::vector<std::string> names = ShippedNames();
  // How long a whole first run takes here, so the kills fall across all of it.
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(Spawn(Args(dir / "timing", {"--frames", "3"}))), 0);
  const auto whole = std::chrono::steady_clock::now() - t0;
  // The seed is fixed, yet the delays still vary with the measured time.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<long> at(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());

  int killedMidCopy = 0;
  // Ends after three kills that left only part of the files, or after 150 tries if the copy is
  // hard to hit.
  for (int run = 0; run < 150 && killedMidCopy < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path data = dir / ("data" + std::to_string(run));
    fs::create_directories(data);
    pid_t pid = Spawn(Args(data, {"--frames", "3"}));
    std::this_thread::sleep_for(std::chrono::microseconds(at(rng)));
    kill(pid, SIGKILL);
    // The killed child is reaped before the folder is read, so it can no longer change what is
    // counted.
    Wait(pid);
    int present = 0;
    for (const std::string& n : names) present += fs::exists(data / n) ? 1 : 0;
    // No file present means the kill came before the copy, all present means after it; of 10
    // names, 1 to 9 count.
    if (present > 0 && present < int(names.size())) ++killedMidCopy;

    // The second start has to exit normally and leave each shipped file equal to the package's,
    // byte for byte.
    ASSERT_EQ(Wait(Spawn(Args(data, {"--frames", "3"}))), 0);
    for (const std::string& n : names) ASSERT_EQ(ReadFile(data / n), ReadFile(Package / n)) << n;
    eng::Json save = eng::Json::parse(ReadFile(data / "save_file.json"));
    // The killed run may have saved its own count, so the number is not pinned to 1.
    EXPECT_GE(save["run_app"].get<int>(), 1);
    EXPECT_EQ(eng::Json::parse(ReadFile(data / "settings.json"))["APP_INSTALLED"], 1);
    // No name with ".tmp." may be left, in subfolders either.
    for (const auto& e : fs::recursive_directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
    // Removed at once, so that up to 150 folders do not pile up on disk.
    fs::remove_all(data);
  }
  // Without a partial copy the loop would have shown nothing about an interrupted one.
  EXPECT_GE(killedMidCopy, 1) << "no kill fell into the copy of the shipped files";
}
