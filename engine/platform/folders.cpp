#include "engine/platform/folders.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace eng::Folders {
namespace {

std::string gData;
std::string gPackage;

std::string WithSlash(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

}  // namespace

const std::string& DataDir() {
  if (gData.empty()) {
    char* pref = SDL_GetPrefPath("monowheel", "monowheel");
    if (pref) {
      gData = WithSlash(pref);
      SDL_free(pref);
    } else {
      gData = WithSlash((std::filesystem::temp_directory_path() / "monowheel").string());
    }
  }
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
    if (const char* env = std::getenv("MONOWHEEL_PACKAGE_DIR"); env && *env) {
      gPackage = WithSlash(env);
    } else {
      std::error_code ec;
      auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
      gPackage = WithSlash(
          ((ec ? std::filesystem::current_path() : exe.parent_path()) / "package").string());
    }
  }
  return gPackage;
}

void SetPackageDir(const std::string& dir) { gPackage = WithSlash(dir); }

}  // namespace eng::Folders
