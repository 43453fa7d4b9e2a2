/*
 * Gives tests the built package, either read in place or as a temporary data folder filled from
 * it. ShippedFolders redirects the engine's process-wide folders for its lifetime, and
 * LongestShippedStage loads levels through them.
 */
#include "support/shipped_package.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/folders.h"
#include "src/stage/stage.h"
#include "src/stage/stage_manager.h"

namespace testsupport {

const std::string& ShippedDir() {
  static const std::string dir = std::string(MONOWHEEL_BUILD_DIR) + "/bin/package/";
  return dir;
}

std::string ReadShipped(const std::string& name) {
  std::ifstream in(ShippedDir() + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ShippedFolders::ShippedFolders()
    : oldData_(eng::Folders::DataDir()), oldPackage_(eng::Folders::PackageDir()) {
  for (auto& e : std::filesystem::directory_iterator(ShippedDir()))
    if (e.is_regular_file())
      std::filesystem::copy_file(e.path(), data.path() + e.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
  eng::Folders::SetDataDir(data.path());
  eng::Folders::SetPackageDir(ShippedDir());
}

// The body runs before the data member is destroyed, so the engine has left the temp folder by the
// time it is deleted.
ShippedFolders::~ShippedFolders() {
  eng::Folders::SetDataDir(oldData_);
  eng::Folders::SetPackageDir(oldPackage_);
}

std::string LongestShippedStage() {
  std::string best;
  float bestDist = 0;
  for (auto& e : std::filesystem::directory_iterator(ShippedDir())) {
    std::string n = e.path().filename().string();
    // "550.json" passes; "levels.json" does not, for want of a leading digit. The length test
    // comes first because substr needs at least five characters.
    if (n.size() < 6 || n.substr(n.size() - 5) != ".json" || !std::isdigit(n[0])) continue;
    auto st = StageManager::Create(n, nullptr);
    // On a tie the first one met stays; with no usable level the result is empty.
    if (st && st->finishDist() > bestDist) {
      bestDist = st->finishDist();
      best = n;
    }
  }
  return best;
}

}  // namespace testsupport
