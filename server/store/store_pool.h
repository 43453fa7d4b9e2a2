#pragma once
// One store connection per worker thread, opened on the thread's first use.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/store.h"

namespace srv {

class StorePool {
public:
  using Opener = std::function<std::unique_ptr<Store>()>;
  explicit StorePool(Opener open);
  // Connections to the database that --db names (see OpenStore).
  explicit StorePool(const std::string& db);
  // Throws StorageError when a new connection cannot be opened.
  Store& Local();

private:
  uint64_t id_;  // tells pools apart in the per-thread table, even at a reused address
  Opener open_;
  std::mutex mu_;
  std::vector<std::unique_ptr<Store>> connections_;
};

}  // namespace srv
