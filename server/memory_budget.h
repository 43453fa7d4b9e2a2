#pragma once
// A server-wide allowance of bytes that unfinished requests may hold together, and the
// share one request holds of it.
#include <atomic>
#include <cstddef>

namespace srv {

class MemoryBudget {
public:
  explicit MemoryBudget(size_t limit) : limit_(limit) {}
  // Takes n bytes when they fit under the limit.
  bool Take(size_t n) {
    size_t used = used_.load(std::memory_order_relaxed);
    do {
      if (used > limit_ || n > limit_ - used) return false;
    } while (!used_.compare_exchange_weak(used, used + n, std::memory_order_relaxed));
    return true;
  }
  void Give(size_t n) { used_.fetch_sub(n, std::memory_order_relaxed); }

private:
  const size_t limit_;
  std::atomic<size_t> used_{0};
};

class BudgetShare {
public:
  explicit BudgetShare(MemoryBudget& budget) : budget_(budget) {}
  ~BudgetShare() { Release(); }
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;

  // Holds at least n bytes; false when the budget cannot take the rest. Taken in steps, so a
  // growing request does not touch the shared counter on every read.
  bool HoldAtLeast(size_t n) {
    if (n <= held_) return true;
    size_t more = (n + Step - 1) / Step * Step - held_;
    if (!budget_.Take(more)) return false;
    held_ += more;
    return true;
  }
  void Release() {
    if (held_ > 0) budget_.Give(held_);
    held_ = 0;
  }

private:
  static constexpr size_t Step = 64 * 1024;
  MemoryBudget& budget_;
  size_t held_ = 0;
};

}  // namespace srv
