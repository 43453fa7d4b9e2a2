// The save writer killed outright at random moments: the save is never broken and never
// older than the last write that was reported done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/record.h"
#include "engine/platform/atomic_file.h"
#include "src/config/conf_db.h"
#include "src/config/config_check.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Report {
  long ver = -1;
  long coins = -1;
};

// Runs the writer on `data`, kills it `delay` after its first report, and answers the last
// write it reported.
Report RunAndKill(const std::string& data, std::chrono::microseconds delay) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(MONOWHEEL_SAVE_WRITER_BIN, MONOWHEEL_SAVE_WRITER_BIN, data.c_str(), MONOWHEEL_PACKAGE_DIR,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // The kill falls among the writes: after the first one is reported.
  std::string text;
  char buf[4096];
  for (ssize_t n; text.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, size_t(n));
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(out[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
  // Only whole lines count: a report cut by the kill was not made.
  Report last;
  std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
  for (Report r; lines >> r.ver >> r.coins;) last = r;
  return last;
}

TEST(SaveKill, AKilledWriterNeverBreaksTheSaveNorLosesAReportedWrite) {
  testsupport::TempDir dir;
  const std::string data = dir.path() + "data";
  fs::create_directories(data);
  const std::string save = data + "/" + ConfDB::SaveFileName;
  std::mt19937 rng(20240613);
  // From at once to a good many writes later.
  std::uniform_int_distribution<int> delayUs(0, 20000);

  long newest = 0;
  for (int run = 0; run < 120; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Report last = RunAndKill(data, std::chrono::microseconds(delayUs(rng)));
    // The writer read the save the last kill left and went on from it.
    ASSERT_GT(last.ver, newest) << "the writer reported no write past the save it found";
    EXPECT_EQ(last.coins, last.ver) << "the writer's report is garbled";
    newest = last.ver;
    std::string text, error;
    ASSERT_TRUE(eng::ReadWholeFile(save, text, error)) << error;
    std::optional<UserStatInfo> rec;
    ASSERT_NO_THROW(rec = eng::ReadRecord<UserStatInfo>(text)) << text;
    ASSERT_TRUE(rec.has_value()) << "empty save";
    EXPECT_TRUE(RecordFileProblems<UserStatInfo>("save", text).empty()) << text;
    // The write in flight when the kill came may have landed, nothing more.
    EXPECT_GE(rec->ver, newest) << "a reported write is lost";
    EXPECT_LE(rec->ver, newest + 1);
    EXPECT_EQ(rec->total_coins, rec->ver) << "the save mixes two writes";
    newest = rec->ver;
  }
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find(".broken"), std::string::npos)
        << "the start-up found a broken save: " << e.path();
}

}  // namespace
