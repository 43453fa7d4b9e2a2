// The save writer of the kill test (tests/config/save_kill_test.cpp): starts as the game
// does on a data folder (stale temporary files removed, configs and save read), then writes
// the save through ConfDB::SaveStat again and again, and after each write returns prints
// "<ver> <total_coins>" on standard output. total_coins is set from ver before each write,
// so a file that mixed two writes would show it.
//   save_writer DATA_DIR PACKAGE_DIR
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_writer DATA_DIR PACKAGE_DIR\n");
    return 2;
  }
  eng::log::SetStderrEnabled(false);
  eng::Folders::SetDataDir(std::string(argv[1]) + "/");
  eng::Folders::SetPackageDir(std::string(argv[2]) + "/");
  FilesTool::PrepareDataFolder();
  ConfDB::LoadConfigsAndSave();
  for (;;) {
    ConfDB::stat.total_coins = ConfDB::stat.ver + 1;
    ConfDB::SaveStat(false);
    // Unbuffered: a report is out before the next write starts.
    std::string line =
        std::to_string(ConfDB::stat.ver) + " " + std::to_string(ConfDB::stat.total_coins) + "\n";
    if (write(1, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
