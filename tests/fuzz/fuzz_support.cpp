/*
 * Gives the fuzz targets checks that abort and a scratch folder for each process. The first call
 * of Folder() clears what dead processes left, makes a folder named after the process id and keeps
 * it until normal exit; abort() runs no static destructors, so a failed check leaves its files
 * behind. Package() and Empty() go through Folder() themselves and need no earlier call.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace fuzz {

void Require(bool ok, std::string_view what) {
  if (ok) return;
  // A string_view need not end in a NUL, so its length is passed too.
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

constexpr const char* Prefix = "monowheel_fuzz_";

// A run that crashed kept its folder: those of processes that are gone go now.
void RemoveLeftovers(const fs::path& base) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind(Prefix, 0) != 0) continue;
    // The rest of the name is a process id: "monowheel_fuzz_123" stays while /proc/123 exists.
    if (!fs::exists("/proc/" + name.substr(std::string(Prefix).size()), ec))
      fs::remove_all(e.path(), ec);
  }
}

struct ProcessFolder {
  std::string path;
  ProcessFolder() {
    std::error_code ec;
    fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    RemoveLeftovers(base);
    fs::path p = base / (Prefix + std::to_string(getpid()));
    // A dead process may have had this same id; RemoveLeftovers spares its folder, as /proc now
    // shows this process.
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

const std::string& Package() {
  static const std::string copy = [] {
    fs::path to = Folder() + "package";
    fs::copy(MONOWHEEL_PACKAGE_DIR, to, fs::copy_options::recursive);
    return to.string() + "/";
  }();
  return copy;
}

void Empty(const std::string& sub) {
  fs::path p = Folder() + sub;
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
}

}  // namespace fuzz
