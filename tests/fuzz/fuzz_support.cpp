#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace fuzz {

void Require(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: property failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void RequireEqual(const std::string& a, const std::string& b, std::string_view what) {
  if (a == b) return;
  std::fprintf(stderr, "fuzz: first:  %s\nfuzz: second: %s\n", a.c_str(), b.c_str());
  Require(false, what);
}

void RequireEqual(const eng::Json& a, const eng::Json& b, std::string_view what) {
  if (a == b) return;
  RequireEqual(a.dump(), b.dump(), what);
}

namespace {

struct ProcessFolder {
  std::string path;
  ProcessFolder() {
    std::error_code ec;
    fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path p = base / ("monowheel_fuzz_" + std::to_string(getpid()));
    fs::remove_all(p, ec);
    fs::create_directories(p);
    path = p.string() + "/";
  }
  ~ProcessFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

const std::string& Folder() {
  static ProcessFolder folder;
  return folder.path;
}

void Empty(const std::string& sub) {
  fs::path p = Folder() + sub;
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
}

}  // namespace fuzz
