#include "server/file_serving.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "engine/url/percent_encoding.h"
#include "server/query.h"

namespace srv {
namespace {

// A published file larger than this is not a config file; refuse rather than fill memory.
constexpr off_t MaxFileBytes = 64 * 1024 * 1024;

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::optional<std::string> RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> p(::realpath(path.c_str(), nullptr), &free);
  if (!p) return std::nullopt;
  return std::string(p.get());
}

// Whether path lies strictly below folder (both real paths).
bool Below(const std::string& folder, const std::string& path) {
  return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

int OpenBeneath(int dirFd, const std::string& name, uint64_t flags) {
  open_how how{};
  how.flags = flags | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, dirFd, name.c_str(), &how, sizeof how));
}

// Opens content/version/name for reading, following links only while they stay below the
// content folder (for the version folder) and below the version folder (for the rest); -1
// otherwise. Non-blocking, so that a FIFO or a device cannot hold the worker.
int OpenInside(int contentFd, const std::filesystem::path& content, const std::string& version,
               const std::string& name) {
  constexpr int FileFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
  if (contentFd < 0) return -1;
  Fd dir{OpenBeneath(contentFd, version, O_PATH | O_DIRECTORY)};
  if (dir.fd >= 0) return OpenBeneath(dir.fd, name, FileFlags);
  if (errno != ENOSYS && errno != EPERM) return -1;
  // Kernels (or sandboxes) without openat2: compare the real paths instead.
  auto realRoot = RealPath(content.string());
  auto realDir = RealPath((content / version).string());
  auto real = RealPath((content / version / name).string());
  if (!realRoot || !realDir || !real || !Below(*realRoot, *realDir) || !Below(*realDir, *real))
    return -1;
  return ::open(real->c_str(), FileFlags | O_CLOEXEC | O_NOFOLLOW);
}

// The file as it is now, from its inode, size and change time: free to make (no read), and
// a file replaced or rewritten gets a new one. A publish copies every file anew, so the
// clients fetch each once more after one.
std::string EntityTag(const struct stat& st) {
  char tag[80];
  std::snprintf(
      tag, sizeof tag, "\"%llx-%llx-%llx.%lx\"", static_cast<unsigned long long>(st.st_ino),
      static_cast<unsigned long long>(st.st_size),
      static_cast<unsigned long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
  return tag;
}

// If-None-Match: "*" or a list of tags, weak ones ("W/...") compared as strong.
bool MatchesAny(std::string_view header, std::string_view tag) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(',', pos);
    if (end == std::string_view::npos) end = header.size();
    std::string_view one = header.substr(pos, end - pos);
    pos = end + 1;
    while (!one.empty() && (one.front() == ' ' || one.front() == '\t')) one.remove_prefix(1);
    while (!one.empty() && (one.back() == ' ' || one.back() == '\t')) one.remove_suffix(1);
    if (one.substr(0, 2) == "W/") one.remove_prefix(2);
    if (one == "*" || one == tag) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> NormaliseFilePath(std::string_view path) {
  std::string out;
  int parts = 0;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(pos, end - pos);
    pos = end + 1;
    // Doubled slashes and "." fold away; ".." and hidden names (the publisher's staging
    // folders among them) are refused outright.
    if (part.empty() || part == ".") continue;
    if (part.front() == '.') return std::nullopt;
    if (part.find('\0') != std::string_view::npos || part.find('\\') != std::string_view::npos)
      return std::nullopt;
    if (!out.empty()) out += '/';
    out += part;
    ++parts;
  }
  if (parts < 2) return std::nullopt;
  return out;
}

FileServer::FileServer(std::filesystem::path content) {
  // Absolute once, so no request pays for the working folder.
  std::error_code ec;
  content_ = std::filesystem::weakly_canonical(std::filesystem::absolute(content, ec), ec);
  if (ec) content_ = std::move(content);
  contentFd_ = ::open(content_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

FileServer::~FileServer() {
  if (contentFd_ >= 0) ::close(contentFd_);
}

Reply FileServer::Handle(const RequestView& request) {
  bool head = request.method == "HEAD";
  if (request.method != "GET" && !head) {
    Reply r = ErrorReply(405, "files are GET requests");
    r.allow = "GET, HEAD";
    return r;
  }
  auto decoded = eng::url::PercentDecode(Split(request.target).path);
  auto name = decoded ? NormaliseFilePath(*decoded) : std::nullopt;
  if (!name) return ErrorReply(404, "not found");
  std::string version = name->substr(0, name->find('/'));

  Fd f{OpenInside(contentFd_, content_, version, name->substr(version.size() + 1))};
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxFileBytes)
    return ErrorReply(404, "not found", *name);

  Reply r;
  r.logWhat = *name;
  r.headOnly = head;
  r.etag = EntityTag(st);
  if (!request.ifNoneMatch.empty() && MatchesAny(request.ifNoneMatch, r.etag)) {
    r.status = 304;
    return r;
  }
  r.body.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < r.body.size()) {
    ssize_t n = ::read(f.fd, r.body.data() + got, r.body.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  r.body.resize(got);
  return r;
}

}  // namespace srv
