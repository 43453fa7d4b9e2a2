#include "src/config/cache_refresh.h"

#include <filesystem>

#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* FileListName = "file_list.json";
// Files stored from the server are written back indented by three spaces.
constexpr int StoredIndent = 3;

using Copy = CacheRefresh::Copy;

Copy ReadCopy(const std::string& name) {
  Copy c;
  std::string error;
  c.exists = eng::ReadWholeFile(FilesTool::GetDataPath(name), c.bytes, error);
  return c;
}

// The server's word on one file: the copy is current, or the text to store and its JSON.
struct Answer {
  bool unchanged = false;
  std::string stored;
  eng::Json json;
  std::string etag;
};

// The answer to `name`, asked with `tag`; a body is read once, to check it is JSON and to
// make the text the game stores.
std::optional<Answer> Read(std::optional<FilesTool::Received> got, const std::string& name,
                           const std::string& tag) {
  if (!got) return std::nullopt;
  if (got->notModified) {
    if (!tag.empty()) return Answer{true, {}, {}, {}};
    eng::log::Error("DownloadNewCache> the server said '" + name +
                    "' is unchanged though no copy was named; kept the local one");
    return std::nullopt;
  }
  std::string error;
  std::optional<eng::Json> json = eng::TryParseJson(got->body, error);
  if (!json) {
    eng::log::Error("DownloadNewCache> '" + name + "' from the server cannot be read: " + error +
                    "; kept the local one");
    return std::nullopt;
  }
  Answer a{false, {}, std::move(*json), std::move(got->etag)};
  try {
    a.stored = a.json.dump(StoredIndent);
  } catch (const eng::Json::exception& e) {
    eng::log::Error("DownloadNewCache> '" + name +
                    "' from the server cannot be stored: " + e.what() + "; kept the local one");
    return std::nullopt;
  }
  return a;
}

// A changed answer replaces the copy (unsynced: the folders are synced once, at the end of
// the refresh); a copy that already holds the same text is left alone. Either way the
// record learns the tag of what the copy now holds.
bool Store(const std::string& name, const Copy& copy, const Answer& a, FileTags& tags,
           std::set<std::string>& folders) {
  if (a.unchanged) return true;
  if (!copy.exists || copy.bytes != a.stored) {
    std::string path = FilesTool::GetDataPath(name), error;
    if (!eng::ReplaceFileUnsynced(path, a.stored, error)) {
      eng::log::Warn("FileTool.SaveFile> " + error);
      tags.Forget(name);
      return false;
    }
    folders.insert(fs::path(path).parent_path().string());
  }
  tags.Set(name, a.etag, a.stored);
  return true;
}

}  // namespace

CacheRefresh::CacheRefresh(std::string prefix, AsyncFetch fetch, FilesTool::Progress progress,
                           std::function<void()> finished)
    : prefix_(std::move(prefix)),
      fetch_(std::move(fetch)),
      progress_(std::move(progress)),
      finished_(std::move(finished)),
      tags_(FileTags::Load(prefix_)) {}

std::shared_ptr<CacheRefresh> CacheRefresh::Start(std::string prefix, AsyncFetch fetch,
                                                  FilesTool::Progress progress,
                                                  std::function<void()> finished) {
  std::shared_ptr<CacheRefresh> r(new CacheRefresh(std::move(prefix), std::move(fetch),
                                                   std::move(progress), std::move(finished)));
  r->copy_ = ReadCopy(FileListName);
  r->Ask(FileListName);
  return r;
}

void CacheRefresh::Ask(const std::string& name) {
  asked_ = name;
  tag_ = copy_.exists ? tags_.TagFor(name, copy_.bytes) : std::string();
  // The answer may come after the refresh is dropped (the loader closed): then it is ignored.
  std::weak_ptr<CacheRefresh> self = weak_from_this();
  fetch_(prefix_, name, tag_, [self](std::optional<FilesTool::Received> got) {
    if (auto r = self.lock()) r->Answered(std::move(got));
  });
}

void CacheRefresh::Answered(std::optional<FilesTool::Received> got) {
  waiting_ = std::move(got);
  if (stepping_) return;
  stepping_ = true;
  struct Unmark {
    bool& flag;
    ~Unmark() { flag = false; }
  } unmark{stepping_};
  while (waiting_ && !finished()) {
    std::optional<FilesTool::Received> next = std::move(*waiting_);
    waiting_.reset();
    Handle(std::move(next));
  }
}

void CacheRefresh::Handle(std::optional<FilesTool::Received> got) {
  if (phase_ == Phase::Files)
    FileAnswered(std::move(got));
  else
    ListAnswered(std::move(got));
}

void CacheRefresh::ListAnswered(std::optional<FilesTool::Received> got) {
  std::optional<Answer> answer = Read(std::move(got), FileListName, tag_);
  std::string error;
  if (answer && answer->unchanged && phase_ == Phase::List) {
    // The copy is the list the last refresh stored: read it, or ask for the list whole.
    if (std::optional<eng::Json> local = eng::TryParseJson(copy_.bytes, error)) {
      answer->json = std::move(*local);
    } else {
      phase_ = Phase::ListWhole;
      copy_ = Copy{};
      return Ask(FileListName);
    }
  }
  if (!answer) return Finish(false);
  // A list that is not a list would leave the cache unusable; keep the local one.
  if (!answer->json.is_array()) {
    eng::log::Error(
        "DownloadNewCache> the server's file_list.json is not an array; kept the local list");
    return Finish(false);
  }
  Store(FileListName, copy_, *answer, tags_, touchedFolders_);
  list_ = std::move(answer->json);
  phase_ = Phase::Files;
  Progress();
  NextFile();
}

void CacheRefresh::FileAnswered(std::optional<FilesTool::Received> got) {
  std::optional<Answer> answer = Read(std::move(got), asked_, tag_);
  bool stored = answer && Store(asked_, copy_, *answer, tags_, touchedFolders_);
  // The new list may name a file the data folder never had (a first run whose download
  // broke off): fill the gap from the package rather than leave it missing.
  if (!stored && !copy_.exists) {
    std::error_code ec;
    if (fs::is_regular_file(FilesTool::GetApkPath(asked_), ec)) FilesTool::CopyFileFromAPK(asked_);
  }
  Progress();
  NextFile();
}

void CacheRefresh::NextFile() {
  while (next_ < list_.size()) {
    const eng::Json& entry = list_[next_++];
    std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
    if (!FilesTool::IsSafeName(name) || name == FileTags::FileName) {
      eng::log::Warn("DownloadNewCache> skipped unsafe name '" +
                     (entry.is_string() ? name : entry.dump()) + "'");
      Progress();
      continue;
    }
    FilesTool::DirTest(name);
    copy_ = ReadCopy(name);
    return Ask(name);
  }
  Finish(true);
}

void CacheRefresh::Progress() {
  if (progress_) progress_(static_cast<int>(next_), static_cast<int>(list_.size()));
}

void CacheRefresh::Finish(bool complete) {
  phase_ = Phase::Finished;
  if (complete) {
    if (tags_.changed() && tags_.Save())
      touchedFolders_.insert(
          fs::path(FilesTool::GetDataPath(FileTags::FileName)).parent_path().string());
    for (const std::string& folder : touchedFolders_) eng::SyncFolder(folder);
  }
  if (finished_) finished_();
}
