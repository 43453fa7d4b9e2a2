#include "engine/object/object.h"

#include <memory>
#include <vector>

namespace eng {
namespace {

// Never destroyed: handles in static holders may let go of their tokens at exit. Used from
// the main thread only, like every object it serves.
struct TokenPool {
  static constexpr size_t ChunkSize = 1024;
  std::vector<std::unique_ptr<LifeToken[]>> chunks;
  std::vector<LifeToken*> spare;
};

TokenPool& Pool() {
  static TokenPool* pool = new TokenPool;
  return *pool;
}

}  // namespace

LifeToken* TokenHandle::NewToken() {
  TokenPool& p = Pool();
  if (p.spare.empty()) {
    p.chunks.push_back(std::make_unique<LifeToken[]>(TokenPool::ChunkSize));
    LifeToken* chunk = p.chunks.back().get();
    // Handed out from the front of the chunk first.
    for (size_t i = TokenPool::ChunkSize; i-- > 0;) p.spare.push_back(&chunk[i]);
  }
  LifeToken* t = p.spare.back();
  p.spare.pop_back();
  *t = LifeToken{};
  return t;
}

void TokenHandle::Free(LifeToken* t) {
  TokenPool& p = Pool();
  p.spare.push_back(t);
}

}  // namespace eng
