/*
 * Keeps the two folder paths in globals, filled with a default on first request unless a setter
 * came first. Stored paths end in a slash, so callers can append a file name directly. The getters
 * return references to those globals, so a later setter changes what an earlier caller sees.
 */
#include "engine/platform/folders.h"

#include <filesystem>

namespace eng::Folders {
namespace {

std::string gData;
std::string gPackage;

std::string WithSlash(std::string d) {
  // Empty stays empty, which the getters read as unset; adding a slash would turn it into the root
  // folder.
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

// The running program's file; empty when the system does not say.
std::filesystem::path ProgramFile() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace

const std::string& DataDir() {
  if (gData.empty()) {
    std::string name = ProgramFile().filename().string();
    gData = WithSlash(
        (std::filesystem::temp_directory_path() / (name.empty() ? "data" : name)).string());
  }
  // Repeated on each call, so a folder deleted meanwhile comes back. Failure is ignored and shows
  // up when a file is used.
  std::error_code ec;
  std::filesystem::create_directories(gData, ec);
  return gData;
}

void SetDataDir(const std::string& dir) {
  gData = WithSlash(dir);
  std::error_code ec;
  std::filesystem::create_directories(gData, ec);
}

const std::string& PackageDir() {
  if (gPackage.empty()) {
    std::filesystem::path exe = ProgramFile();
    gPackage = WithSlash(
        ((exe.empty() ? std::filesystem::current_path() : exe.parent_path()) / "package").string());
  }
  return gPackage;
}

void SetPackageDir(const std::string& dir) { gPackage = WithSlash(dir); }

}  // namespace eng::Folders
