#include "server/file_serving.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

FileServer::FileServer(std::filesystem::path content) : content_(std::move(content)) {}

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

  // Links inside the version folder are fine; the real path must still lie inside it.
  auto root = RealPath((content_ / version).string());
  auto real = RealPath((content_ / *name).string());
  if (!root || !real || real->size() <= root->size() + 1 ||
      real->compare(0, root->size(), *root) != 0 || (*real)[root->size()] != '/')
    return ErrorReply(404, "not found", *name);

  Fd f{::open(real->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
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
