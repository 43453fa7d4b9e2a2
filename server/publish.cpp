#include "server/publish.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>

#include "server/file_serving.h"
#include "server/store/open_store.h"
#include "server/token_hash.h"
#include "src/config/config_check.h"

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

// The whole file, or none for a name that is not a readable file.
std::optional<std::string> ReadWhole(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

// What was checked is what is published: the text read once, written to the staging folder.
void WriteOne(const fs::path& to, const std::string& text) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (ec) throw PublishError{"cannot make " + to.parent_path().string() + ": " + ec.message()};
  {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw PublishError{"cannot write " + to.string()};
  }
  Sync(to);
}

std::vector<std::string> ReadList(const fs::path& listPath, const std::string& text) {
  auto list = nlohmann::json::parse(text, nullptr, false);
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

struct PackageFile {
  std::string name;
  std::string text;
};

// Every listed file, read and checked as the game will read it; any fault refuses the whole
// package, with all the faults named.
std::vector<PackageFile> ReadChecked(const fs::path& from, const std::vector<std::string>& names) {
  std::vector<PackageFile> files;
  std::vector<std::string> problems;
  for (const auto& name : names) {
    std::optional<std::string> text = ReadWhole(from / name);
    if (!text) {
      problems.push_back(name + ": listed but not a readable file in " + from.string());
      continue;
    }
    for (std::string& p : CheckConfigFile(name, *text)) problems.push_back(std::move(p));
    files.push_back({name, std::move(*text)});
  }
  if (problems.empty()) return files;
  std::string why = "refused " + from.string() + ", nothing was published (" +
                    std::to_string(problems.size()) +
                    (problems.size() == 1 ? " problem" : " problems") + "):";
  for (const auto& p : problems) why += "\n  " + p;
  throw PublishError{why};
}

// The package as read and checked: the list's own text and every file it names.
struct Package {
  std::string listText;
  std::vector<PackageFile> files;
};

Package ReadPackage(const fs::path& from) {
  std::optional<std::string> listText = ReadWhole(from / ListName);
  if (!listText) throw PublishError{"cannot read " + (from / ListName).string()};
  auto names = ReadList(from / ListName, *listText);
  std::vector<PackageFile> files = ReadChecked(from, names);
  return {std::move(*listText), std::move(files)};
}

// The same bytes get the same tag, whichever server serves them and however often the
// version is published again, so a client revalidates unchanged files with a 304.
std::string ContentTag(const std::string& data) {
  return "\"" + Sha256Hex(data).substr(0, 32) + "\"";
}

PublishResult PublishToStore(const PublishFlags& flags, const Package& package) {
  std::vector<VersionFile> files;
  files.reserve(package.files.size() + 1);
  files.push_back({ListName, package.listText, ContentTag(package.listText)});
  // A name listed twice (or the list naming itself) is one file, as it is in a folder.
  std::set<std::string> named{ListName};
  for (const PackageFile& f : package.files)
    if (named.insert(f.name).second) files.push_back({f.name, f.text, ContentTag(f.text)});
  std::unique_ptr<Store> store = OpenStore(flags.db);
  VersionStore* versions = store->Versions();
  if (!versions) throw PublishError{"the store at " + DescribeDb(flags.db) + " keeps no versions"};
  int64_t generation = versions->PublishVersion(flags.version, files);
  return {true, "published " + std::to_string(package.files.size()) + " files and " + ListName +
                    " as version " + flags.version + " (generation " + std::to_string(generation) +
                    ") in " + DescribeDb(flags.db)};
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
  if (!flags.db.empty()) {
    try {
      return PublishToStore(flags, ReadPackage(flags.from));
    } catch (const PublishError& e) {
      return {false, e.text};
    } catch (const std::exception& e) {
      return {false, std::string("cannot publish: ") + e.what()};
    }
  }
  fs::path content = flags.content;
  fs::path target = content / flags.version;
  fs::path staging = content / ("." + flags.version + ".new-" + Suffix());
  std::error_code ec;
  try {
    Package package = ReadPackage(flags.from);
    fs::create_directories(content, ec);
    if (ec) throw PublishError{"cannot make " + content.string() + ": " + ec.message()};
    fs::create_directory(staging, ec);
    if (ec) throw PublishError{"cannot make " + staging.string() + ": " + ec.message()};
    WriteOne(staging / ListName, package.listText);
    for (const auto& file : package.files) WriteOne(staging / file.name, file.text);
    for (auto& entry : fs::recursive_directory_iterator(staging))
      if (entry.is_directory()) Sync(entry.path());
    Sync(staging);
    SwapIn(staging, target);
    Sync(content);
    // After a swap the staging name holds the previous version.
    fs::remove_all(staging, ec);
    return {true, "published " + std::to_string(package.files.size()) + " files and " + ListName +
                      " as " + target.string()};
  } catch (const PublishError& e) {
    fs::remove_all(staging, ec);
    return {false, e.text};
  } catch (const std::exception& e) {
    fs::remove_all(staging, ec);
    return {false, e.what()};
  }
}

}  // namespace srv
