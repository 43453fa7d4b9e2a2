/*
 * Makes a uniquely named folder per object, and lends two of them to the engine as its data and
 * package folders. The old folders are saved before the switch and restored before the temp ones
 * are deleted.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/folders.h"

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  fs::path p = fs::temp_directory_path() /
               ("monowheel_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  // Process numbers are reused, so a folder left by an earlier run may bear this name; it is
  // cleared first.
  fs::remove_all(p);
  fs::create_directories(p);
  path_ = p.string() + "/";
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored and does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& text) const {
  fs::path p = path_ + name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(const std::string& name) const { return fs::exists(path_ + name); }

ScopedFolders::ScopedFolders()
    : oldData_(eng::Folders::DataDir()), oldPackage_(eng::Folders::PackageDir()) {
  eng::Folders::SetDataDir(data.path());
  eng::Folders::SetPackageDir(package.path());
}

ScopedFolders::~ScopedFolders() {
  eng::Folders::SetDataDir(oldData_);
  eng::Folders::SetPackageDir(oldPackage_);
}

}  // namespace testsupport
