#include "server/stored_versions.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "server/file_serving.h"

namespace srv {
namespace {

// A read that failed, as seen by the requests that waited for it: the reader has logged it.
class SharedFailure : public StorageError {
public:
  using StorageError::StorageError;
};

Reply Serve(const VersionFile& file, const std::string& logWhat, const RequestView& request) {
  Reply r;
  r.logWhat = logWhat;
  r.headOnly = request.method == "HEAD";
  r.etag = file.etag;
  if (!request.ifNoneMatch.empty() && !file.etag.empty() &&
      MatchesAnyTag(request.ifNoneMatch, file.etag)) {
    r.status = 304;
    return r;
  }
  r.body = file.data;
  return r;
}

// A 503 the client may try again shortly.
Reply Unavailable(const char* text, const std::string& logWhat) {
  Reply r = ErrorReply(503, text, logWhat);
  r.retryAfterSeconds = 1;
  return r;
}

}  // namespace

StoredVersions::StoredVersions(LocalStore local, size_t maxVersions)
    : local_(std::move(local)), maxVersions_(maxVersions > 0 ? maxVersions : 1) {}

std::optional<Reply> StoredVersions::Handle(const RequestView& request, const std::string& version,
                                            const std::string& name) {
  const std::string logWhat = version + "/" + name;
  try {
    VersionStore* store = local_();
    if (!store) return std::nullopt;  // a store that keeps no versions
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
      std::optional<int64_t> generation = store->VersionGeneration(version);
      if (!generation) return std::nullopt;
      FilesPtr files = Generation(*store, version, *generation);
      if (!files) continue;  // replaced meanwhile: the next generation is asked for
      auto it = files->find(name);
      if (it == files->end()) return ErrorReply(404, "not found", logWhat);
      return Serve(it->second, logWhat, request);
    }
    // Published again and again while we read: the next try will likely see a settled one.
    return Unavailable("version is being published", logWhat);
  } catch (const SharedFailure&) {
    return Unavailable("store unavailable", logWhat);
  } catch (const StorageError& e) {
    std::fprintf(stderr, "monowheel-server> file %s failed: %s\n", logWhat.c_str(), e.what());
    return Unavailable("store unavailable", logWhat);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monowheel-server> file %s failed: %s\n", logWhat.c_str(), e.what());
    return ErrorReply(500, "internal error", logWhat);
  }
}

StoredVersions::FilesPtr StoredVersions::Generation(VersionStore& store, const std::string& version,
                                                    int64_t generation) {
  std::unique_lock lock(mu_);
  if (auto it = held_.find(version); it != held_.end() && it->second.generation == generation) {
    it->second.lastUse = ++uses_;
    return it->second.files;
  }
  auto key = std::make_pair(version, generation);
  if (auto it = loading_.find(key); it != loading_.end()) {
    std::shared_ptr<Load> load = it->second;
    loaded_.wait(lock, [&] { return load->done; });
    if (load->failed) throw SharedFailure(load->failure);
    return load->files;
  }
  auto load = std::make_shared<Load>();
  loading_.emplace(key, load);
  lock.unlock();

  FilesPtr files;
  std::exception_ptr error;
  std::string failure;
  try {
    std::vector<VersionFile> read = store.VersionFiles(version, generation);
    if (!read.empty()) {
      auto made = std::make_shared<Files>();
      for (VersionFile& f : read) {
        std::string fileName = f.name;
        made->insert_or_assign(std::move(fileName), std::move(f));
      }
      files = std::move(made);
    }
  } catch (const std::exception& e) {
    error = std::current_exception();
    failure = e.what();
  } catch (...) {
    error = std::current_exception();
    failure = "unknown failure";
  }

  lock.lock();
  if (files) Keep(version, generation, files);
  load->done = true;
  load->files = files;
  load->failed = error != nullptr;
  load->failure = failure;
  loading_.erase(key);
  lock.unlock();
  loaded_.notify_all();
  if (error) std::rethrow_exception(error);
  return files;
}

void StoredVersions::Keep(const std::string& version, int64_t generation, FilesPtr files) {
  // One generation per version: the last one read. A read that raced a publish may put back
  // the older one for a moment; the next request asks the store, sees the newer and reads it.
  // Generations that go down (a store made anew) are followed the same way.
  Slot& slot = held_[version];
  slot.generation = generation;
  slot.files = std::move(files);
  slot.lastUse = ++uses_;
  while (held_.size() > maxVersions_) {
    auto oldest = held_.begin();
    for (auto it = held_.begin(); it != held_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    held_.erase(oldest);
  }
}

std::map<std::string, int64_t> StoredVersions::Held() {
  std::lock_guard lock(mu_);
  std::map<std::string, int64_t> out;
  for (const auto& [version, slot] : held_) out[version] = slot.generation;
  return out;
}

}  // namespace srv
