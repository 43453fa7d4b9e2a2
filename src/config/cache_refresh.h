#pragma once
// The start-up refresh of the data folder from the game server, as steps that never block:
// each file is asked for once the previous answer came, so the browser's page keeps running
// and the loader's bar moves file by file while the frames go on. The rules are those of
// FilesTool::DownloadNewCache, which runs the same steps with a fetch that answers at once.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/json/json.h"
#include "src/config/file_tags.h"
#include "src/config/files_tool.h"

class CacheRefresh : public std::enable_shared_from_this<CacheRefresh> {
public:
  // Hands the file's answer (or none: the fetch has logged why) to `done`, now or later, on
  // the main thread; `done` may be called at most once.
  using Done = std::function<void(std::optional<FilesTool::Received>)>;
  using AsyncFetch = std::function<void(const std::string& prefix, const std::string& fname,
                                        const std::string& tag, Done done)>;

  // `finished` runs once, when the last file is handled or the refresh gives up on the list.
  static std::shared_ptr<CacheRefresh> Start(std::string prefix, AsyncFetch fetch,
                                             FilesTool::Progress progress,
                                             std::function<void()> finished);
  bool finished() const { return phase_ == Phase::Finished; }

  // The data folder's copy of a file, as bytes.
  struct Copy {
    bool exists = false;
    std::string bytes;
  };

private:
  enum class Phase { List, ListWhole, Files, Finished };
  CacheRefresh(std::string prefix, AsyncFetch fetch, FilesTool::Progress progress,
               std::function<void()> finished);

  void Ask(const std::string& name);
  void Answered(std::optional<FilesTool::Received> got);
  void Handle(std::optional<FilesTool::Received> got);
  void ListAnswered(std::optional<FilesTool::Received> got);
  void FileAnswered(std::optional<FilesTool::Received> got);
  void NextFile();
  void Finish(bool complete);
  void Progress();

  std::string prefix_;
  AsyncFetch fetch_;
  FilesTool::Progress progress_;
  std::function<void()> finished_;
  FileTags tags_;
  Phase phase_ = Phase::List;
  std::string asked_;  // the file whose answer is awaited
  std::string tag_;    // the tag it was asked with
  Copy copy_;          // the data folder's copy of it
  eng::Json list_;
  size_t next_ = 0;  // the list entry to ask for next
  std::set<std::string> touchedFolders_;
  // An answer that came while a step ran is handled after it, so a fetch that answers at
  // once does not nest the steps.
  bool stepping_ = false;
  std::optional<std::optional<FilesTool::Received>> waiting_;
};
