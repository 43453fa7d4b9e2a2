/*
 * Replaces files by writing a uniquely named sibling and renaming it over the target, and cleans
 * up or preserves what goes wrong. Both public writers share Replace and differ only in which
 * syncs they ask for. The temporary name pattern is shared too: Replace builds it and
 * RemoveStaleTempFiles recognises it, so the two must change together. Damaged files are kept
 * under a free name, either by a rename or by writing a copy through the same atomic path.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace eng {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

// WriteFileAtomic's temporary names: "<target>.tmp." and mkstemp's six characters.
constexpr std::string_view TempMark = ".tmp.";
constexpr size_t TempSuffixLen = 6;

bool IsTempName(const std::string& name) {
  // The extra 1 demands a non-empty target name before the mark. In "save.dat.tmp.Ab3xYz", 19
  // characters long, the mark is expected at 19 - 6 - 5 = 8.
  if (name.size() < TempMark.size() + TempSuffixLen + 1) return false;
  size_t mark = name.size() - TempSuffixLen - TempMark.size();
  if (name.compare(mark, TempMark.size(), TempMark) != 0) return false;
  for (size_t i = name.size() - TempSuffixLen; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// A function-local static is built on first use, so a hook can be set even during static
// initialisation.
std::function<void(const std::string&)>& AfterWriteHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::string FolderOf(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent part, and an empty path could not be opened for the folder
  // sync.
  return parent.empty() ? std::string(".") : parent.string();
}

bool Replace(const std::string& path, std::string_view data, std::string& error, bool syncData,
             bool syncFolder) {
  std::string folder = FolderOf(path);
  std::string tmpl = path + std::string(TempMark) + std::string(TempSuffixLen, 'X');
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  // mkstemp fills in the X characters in place, hence the writable, null-terminated buffer. Being
  // in the target's folder keeps the later rename within one file system.
  int fd = mkstemp(name.data());
  if (fd < 0) {
    error = ErrnoText("cannot create a temporary file for", path);
    return false;
  }
  std::string tmp(name.data());
  auto fail = [&](const std::string& what) {
    // The message is built first because close and unlink may overwrite errno.
    error = ErrnoText(what, path);
    close(fd);
    unlink(tmp.c_str());
    return false;
  };
  // mkstemp makes the file 0600; a data file is an ordinary user file.
  fchmod(fd, 0644);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // write may accept fewer bytes than asked, so the loop advances by what was taken. A signal
    // before any byte was written is simply retried.
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename does, or a power loss could leave the new name
  // pointing at incomplete content.
  if (syncData && fsync(fd) != 0) return fail("cannot flush");
  // Some file systems report a write error only at close, so a failure here still discards the
  // temporary file. It does not go through fail, which would close the descriptor twice.
  if (close(fd) != 0) {
    error = ErrnoText("cannot close", path);
    unlink(tmp.c_str());
    return false;
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot replace", path);
    unlink(tmp.c_str());
    return false;
  }
  // The rename is only durable once the folder entry is on disk.
  if (syncFolder) SyncFolder(folder);
  if (auto& hook = AfterWriteHook()) hook(path);
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error,
                     bool syncFolder) {
  return Replace(path, data, error, true, syncFolder);
}

bool ReplaceFileUnsynced(const std::string& path, std::string_view data, std::string& error) {
  return Replace(path, data, error, false, false);
}

void SetAfterWriteHook(std::function<void(const std::string& path)> hook) {
  AfterWriteHook() = std::move(hook);
}

void SyncFolder(const std::string& folder) {
  int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    // Errors are ignored: by this point the rename has happened, and the function has no way to
    // report one.
    fsync(dfd);
    close(dfd);
  }
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = ErrnoText("cannot open", path);
    return false;
  }
  // Emptied only after a successful open, so a file that cannot be opened leaves out as it was. A
  // read error later on may leave a partial result in it.
  out.clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    error = "cannot read '" + path + "'";
    return false;
  }
  return true;
}

namespace {

// "<path>.broken", or the first free "<path>.broken.N".
std::string FreeBrokenName(const std::string& path) {
  std::error_code ec;
  std::string target = path + ".broken";
  // An error from exists reads as "not there" and ends the search, leaving the rename or write
  // that follows to report failure.
  for (int n = 2; std::filesystem::exists(target, ec); ++n)
    target = path + ".broken." + std::to_string(n);
  return target;
}

}  // namespace

std::string KeepBrokenFile(const std::string& path) {
  std::error_code ec;
  std::string target = FreeBrokenName(path);
  std::filesystem::rename(path, target, ec);
  return ec ? std::string() : target;
}

std::string KeepBrokenCopy(const std::string& path, std::string_view data) {
  std::string target = FreeBrokenName(path), error;
  return WriteFileAtomic(target, data, error) ? target : std::string();
}

int RemoveStaleTempFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int removed = 0;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Errors on one entry get their own code, so a file that cannot be examined or removed is
    // skipped. An error in ec, from the walk itself, ends the loop.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || !IsTempName(it->path().filename().string())) continue;
    if (fs::remove(it->path(), fileEc)) ++removed;
  }
  return removed;
}

}  // namespace eng
