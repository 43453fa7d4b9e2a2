#include "server/file_serving.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/url/percent_encoding.h"
#include "server/query.h"
#include "server/stored_versions.h"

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

constexpr int FileFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;

// Absolute once, so no request pays for the working folder.
std::filesystem::path Absolute(std::filesystem::path folder) {
  std::error_code ec;
  auto out = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
  return ec ? folder : out;
}

// Opens folder/name for reading, following links only while they stay below the folder;
// -1 otherwise.
int OpenBelow(int folderFd, const std::filesystem::path& folder, const std::string& name) {
  if (folderFd < 0) return -1;
  int fd = OpenBeneath(folderFd, name, FileFlags);
  if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return fd;
  auto realRoot = RealPath(folder.string());
  auto real = RealPath((folder / name).string());
  if (!realRoot || !real || !Below(*realRoot, *real)) return -1;
  return ::open(real->c_str(), FileFlags | O_CLOEXEC | O_NOFOLLOW);
}

// Opens content/version/name for reading, following links only while they stay below the
// content folder (for the version folder) and below the version folder (for the rest); -1
// otherwise. Non-blocking, so that a FIFO or a device cannot hold the worker.
int OpenInside(int contentFd, const std::filesystem::path& content, const std::string& version,
               const std::string& name) {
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

}  // namespace

bool MatchesAnyTag(std::string_view header, std::string_view tag) {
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

namespace {

// Plain names joined by "/"; none when a part is refused or fewer than `minParts` remain.
std::optional<std::string> Normalise(std::string_view path, int minParts) {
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
  if (parts < minParts) return std::nullopt;
  return out;
}

// The file as it is now, read whole: its answer, with the tag and the 304 rule.
Reply ServeOpened(int fd, const std::string& name, const RequestView& request) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxFileBytes)
    return ErrorReply(404, "not found", name);
  Reply r;
  r.logWhat = name;
  r.headOnly = request.method == "HEAD";
  r.etag = EntityTag(st);
  if (!request.ifNoneMatch.empty() && MatchesAnyTag(request.ifNoneMatch, r.etag)) {
    r.status = 304;
    return r;
  }
  r.body.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < r.body.size()) {
    ssize_t n = ::read(fd, r.body.data() + got, r.body.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  r.body.resize(got);
  return r;
}

// Whether Accept-Encoding takes gzip (listed, and not with q=0).
bool AcceptsGzip(std::string_view header) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(',', pos);
    if (end == std::string_view::npos) end = header.size();
    std::string_view one = header.substr(pos, end - pos);
    pos = end + 1;
    size_t semi = one.find(';');
    std::string_view coding = one.substr(0, semi);
    while (!coding.empty() && coding.front() == ' ') coding.remove_prefix(1);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    if (coding.size() != 4 || ::strncasecmp(coding.data(), "gzip", 4) != 0) continue;
    if (semi == std::string_view::npos) return true;
    std::string params(one.substr(semi + 1));
    size_t q = params.find("q=");
    return q == std::string::npos || std::strtod(params.c_str() + q + 2, nullptr) > 0;
  }
  return false;
}

}  // namespace

std::optional<std::string> NormaliseFilePath(std::string_view path) { return Normalise(path, 2); }

std::optional<std::string> NormaliseWebPath(std::string_view path) {
  auto name = Normalise(path, 0);
  if (name && name->empty()) return "index.html";
  return name;
}

const char* WebContentType(std::string_view name) {
  struct Type {
    std::string_view extension;
    const char* type;
  };
  static constexpr Type Types[] = {{".html", "text/html; charset=utf-8"},
                                   {".js", "text/javascript"},
                                   {".wasm", "application/wasm"},
                                   {".data", "application/octet-stream"},
                                   {".png", "image/png"},
                                   {".json", "application/json"},
                                   {".css", "text/css"},
                                   {".svg", "image/svg+xml"},
                                   {".ico", "image/x-icon"}};
  for (const Type& t : Types)
    if (name.size() > t.extension.size() &&
        name.substr(name.size() - t.extension.size()) == t.extension)
      return t.type;
  return "application/octet-stream";
}

FileServer::FileServer(std::filesystem::path content, std::filesystem::path web,
                       StoredVersions* stored)
    : content_(Absolute(std::move(content))), stored_(stored) {
  contentFd_ = ::open(content_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (!web.empty()) {
    web_ = Absolute(std::move(web));
    webFd_ = ::open(web_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
}

FileServer::~FileServer() {
  if (contentFd_ >= 0) ::close(contentFd_);
  if (webFd_ >= 0) ::close(webFd_);
}

Reply FileServer::Handle(const RequestView& request) {
  bool head = request.method == "HEAD";
  if (request.method != "GET" && !head) {
    Reply r = ErrorReply(405, "files are GET requests");
    r.allow = "GET, HEAD";
    return r;
  }
  auto decoded = eng::url::PercentDecode(Split(request.target).path);
  if (!decoded) return ErrorReply(404, "not found");
  auto name = NormaliseFilePath(*decoded);
  Reply r = ErrorReply(404, "not found", name.value_or("-"));
  if (name) {
    std::string version = name->substr(0, name->find('/'));
    std::string rest = name->substr(version.size() + 1);
    std::optional<Reply> fromStore;
    if (stored_) fromStore = stored_->Handle(request, version, rest);
    if (fromStore) {
      r = std::move(*fromStore);
    } else {
      Fd f{OpenInside(contentFd_, content_, version, rest)};
      r = ServeOpened(f.fd, *name, request);
    }
  }
  if (r.status == 404 && webFd_ >= 0) return WebFile(request, *decoded);
  return r;
}

Reply FileServer::WebFile(const RequestView& request, std::string_view decodedPath) {
  auto name = NormaliseWebPath(decodedPath);
  if (!name) return ErrorReply(404, "not found");
  Reply r = ErrorReply(404, "not found", *name);
  if (AcceptsGzip(request.acceptEncoding)) {
    Fd gz{OpenBelow(webFd_, web_, *name + ".gz")};
    r = ServeOpened(gz.fd, *name + ".gz", request);
    if (r.status != 404) r.fields.emplace_back("Content-Encoding", "gzip");
  }
  if (r.status == 404) {
    Fd f{OpenBelow(webFd_, web_, *name)};
    r = ServeOpened(f.fd, *name, request);
  }
  if (r.status == 404) return r;
  r.contentType = WebContentType(*name);
  // The build's file names carry no version: each is asked again and costs a 304 when
  // unchanged, so a new build is never mixed with a cached old one.
  r.fields.emplace_back("Cache-Control", "no-cache");
  r.fields.emplace_back("Vary", "Accept-Encoding");
  return r;
}

}  // namespace srv
