#include "server/publish.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "server/file_serving.h"

namespace srv {
namespace {

namespace fs = std::filesystem;

constexpr const char* ListName = "file_list.json";

struct PublishError {
  std::string text;
};

void Sync(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw PublishError{"cannot open " + p.string() + ": " + std::strerror(errno)};
  bool ok = ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  if (!ok) throw PublishError{"cannot sync " + p.string() + ": " + std::strerror(err)};
}

void CopyOne(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) throw PublishError{"not a file: " + from.string()};
  fs::create_directories(to.parent_path(), ec);
  if (ec) throw PublishError{"cannot make " + to.parent_path().string() + ": " + ec.message()};
  if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) || ec)
    throw PublishError{"cannot copy " + from.string() + ": " + ec.message()};
  Sync(to);
}

std::vector<std::string> ReadList(const fs::path& listPath) {
  std::ifstream in(listPath, std::ios::binary);
  if (!in) throw PublishError{"cannot read " + listPath.string()};
  std::stringstream text;
  text << in.rdbuf();
  auto list = nlohmann::json::parse(text.str(), nullptr, false);
  if (list.is_discarded() || !list.is_array())
    throw PublishError{listPath.string() + " is not a JSON array of file names"};
  std::vector<std::string> names;
  for (const auto& entry : list) {
    if (!entry.is_string())
      throw PublishError{listPath.string() + " holds an entry that is not a name"};
    // The same rules as serving: a name that could not be fetched must not be published.
    auto safe = NormaliseFilePath("v/" + entry.get<std::string>());
    if (!safe) throw PublishError{"unsafe file name in the list: " + entry.get<std::string>()};
    names.push_back(safe->substr(2));
  }
  return names;
}

std::string Suffix() {
  std::random_device rd;
  return std::to_string(::getpid()) + "-" + std::to_string(rd());
}

// Puts staging at target: swapped atomically when a version is there already.
void SwapIn(const fs::path& staging, const fs::path& target) {
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return;
  if (errno == EEXIST || errno == ENOTEMPTY) {
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
      return;
    if (errno != EINVAL && errno != ENOSYS)
      throw PublishError{"cannot swap in " + target.string() + ": " + std::strerror(errno)};
    // A file system without exchange: the old version steps aside for a moment.
    fs::path aside = target.parent_path() / ("." + target.filename().string() + ".old-" + Suffix());
    if (::rename(target.c_str(), aside.c_str()) != 0 ||
        ::rename(staging.c_str(), target.c_str()) != 0)
      throw PublishError{"cannot replace " + target.string() + ": " + std::strerror(errno)};
    ::rename(aside.c_str(), staging.c_str());
    return;
  }
  throw PublishError{"cannot move the new version to " + target.string() + ": " +
                     std::strerror(errno)};
}

}  // namespace

PublishResult Publish(const PublishFlags& flags) {
  if (!NormaliseFilePath(flags.version + "/x") || flags.version.find('/') != std::string::npos)
    return {false, "bad version name '" + flags.version + "'"};
  fs::path from = flags.from;
  fs::path content = flags.content;
  fs::path target = content / flags.version;
  fs::path staging = content / ("." + flags.version + ".new-" + Suffix());
  std::error_code ec;
  try {
    auto names = ReadList(from / ListName);
    fs::create_directories(content, ec);
    if (ec) throw PublishError{"cannot make " + content.string() + ": " + ec.message()};
    fs::create_directory(staging, ec);
    if (ec) throw PublishError{"cannot make " + staging.string() + ": " + ec.message()};
    CopyOne(from / ListName, staging / ListName);
    for (const auto& name : names) CopyOne(from / name, staging / name);
    for (auto& entry : fs::recursive_directory_iterator(staging))
      if (entry.is_directory()) Sync(entry.path());
    Sync(staging);
    SwapIn(staging, target);
    Sync(content);
    // After a swap the staging name holds the previous version.
    fs::remove_all(staging, ec);
    return {true, "published " + std::to_string(names.size()) + " files and " + ListName + " as " +
                      target.string()};
  } catch (const PublishError& e) {
    fs::remove_all(staging, ec);
    return {false, e.text};
  } catch (const std::exception& e) {
    fs::remove_all(staging, ec);
    return {false, e.what()};
  }
}

}  // namespace srv
