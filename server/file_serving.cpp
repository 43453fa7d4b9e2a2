#include "server/file_serving.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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

// Opens name below folder, following links only while they stay below it; -1 otherwise.
int OpenInside(const std::filesystem::path& folder, const std::string& name) {
  Fd dir{::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0) return -1;
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  int fd = static_cast<int>(::syscall(SYS_openat2, dir.fd, name.c_str(), &how, sizeof how));
  if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return fd;
  // Kernels (or sandboxes) without openat2: compare the real paths instead.
  auto root = RealPath(folder.string());
  auto real = RealPath((folder / name).string());
  if (!root || !real || real->size() <= root->size() + 1 ||
      real->compare(0, root->size(), *root) != 0 || (*real)[root->size()] != '/')
    return -1;
  return ::open(real->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
}

Reply FileServer::Handle(const RequestView& request) {
  bool head = request.method == "HEAD";
  if (request.method != "GET" && !head) {
    Reply r = ErrorReply(405, "files are GET requests");
    r.allow = "GET, HEAD";
    return r;
  }
  auto decoded = PercentDecode(Split(request.target).path);
  auto name = decoded ? NormaliseFilePath(*decoded) : std::nullopt;
  if (!name) return ErrorReply(404, "not found");
  std::string version = name->substr(0, name->find('/'));

  Fd f{OpenInside(content_ / version, name->substr(version.size() + 1))};
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxFileBytes)
    return ErrorReply(404, "not found", *name);

  Reply r;
  r.logWhat = *name;
  r.headOnly = head;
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
