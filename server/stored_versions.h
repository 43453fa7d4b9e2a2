#pragma once
// The file port's view of the versions a shared store keeps. Each request asks the store for
// the version's current generation (one small query), so a publish through any server is
// served by every server at its next request; the files come from a local copy of that whole
// generation, read in one snapshot, so a player never gets one file of a generation with
// another's.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "server/reply.h"
#include "server/store/store.h"

namespace srv {

class StoredVersions {
public:
  // The calling thread's own connection (StorePool::Local().Versions()); may throw
  // StorageError. Null: the store keeps no versions, the folder serves them all.
  using LocalStore = std::function<VersionStore*()>;
  // Generations read again when one is replaced between asking for it and reading its files.
  static constexpr int MaxAttempts = 4;

  explicit StoredVersions(LocalStore local, size_t maxVersions = 4);
  StoredVersions(const StoredVersions&) = delete;
  StoredVersions& operator=(const StoredVersions&) = delete;

  // The answer for GET or HEAD of <version>/<name> (both already made safe); none when the
  // store has no such version, so the content folder is asked instead. Store failures answer
  // 503 and never escape.
  std::optional<Reply> Handle(const RequestView& request, const std::string& version,
                              const std::string& name);

  // What is held now, for tests: (version, generation) pairs in version order.
  std::map<std::string, int64_t> Held();

private:
  using Files = std::map<std::string, VersionFile, std::less<>>;
  using FilesPtr = std::shared_ptr<const Files>;
  struct Slot {
    int64_t generation = 0;
    FilesPtr files;
    uint64_t lastUse = 0;
  };
  // One read of a generation's files, shared by every request that wants it meanwhile.
  struct Load {
    bool done = false;
    FilesPtr files;  // null: replaced, ask again
    bool failed = false;
    std::string failure;  // what the failed read said
  };

  // That generation's files, held or read once however many ask at the same time; null when
  // it has been replaced. Throws StorageError.
  FilesPtr Generation(VersionStore& store, const std::string& version, int64_t generation);
  void Keep(const std::string& version, int64_t generation, FilesPtr files);

  LocalStore local_;
  size_t maxVersions_;
  std::mutex mu_;
  std::condition_variable loaded_;
  uint64_t uses_ = 0;
  std::map<std::string, Slot> held_;
  std::map<std::pair<std::string, int64_t>, std::shared_ptr<Load>> loading_;
};

}  // namespace srv
