/*
 * Gives each calling thread its own Store, opened at that thread's first call and owned by the
 * pool.
 */
#include "server/store/store_pool.h"

#include <atomic>
#include <unordered_map>

#include "server/store/open_store.h"

namespace srv {

StorePool::StorePool(Opener open) : open_(std::move(open)) {
  // Numbers are not reused as addresses are, so a thread's leftover entry for a destroyed pool
  // cannot match a new one.
  static std::atomic<uint64_t> next{1};
  id_ = next++;
}

StorePool::StorePool(const std::string& db) : StorePool([db] { return OpenStore(db); }) {}

Store& StorePool::Local() {
  thread_local std::unordered_map<uint64_t, Store*> mine;
  if (auto it = mine.find(id_); it != mine.end()) return *it->second;
  std::unique_ptr<Store> opened = open_();
  std::lock_guard lock(mu_);
  connections_.push_back(std::move(opened));
  mine[id_] = connections_.back().get();
  return *connections_.back();
}

}  // namespace srv
