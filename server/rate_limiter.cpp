/*
 * Keeps a token bucket per key and refills it only when that key asks again, from the time passed
 * since. Take holds the mutex throughout, and Prune relies on being called under it.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace srv {

bool RateLimiter::Take(const std::string& key, Clock::time_point now, int* retryAfterSeconds) {
  std::lock_guard lock(mu_);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    double elapsed = std::chrono::duration<double>(now - b.last).count();
    if (elapsed > 0) b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
    b.last = std::max(b.last, now);
  }
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    if (fresh && buckets_.size() > PruneAbove) Prune(now);
    return true;
  }
  // With 0.25 tokens and 0.5 a second, the wait is 0.75 / 0.5, rounded up to 2 seconds.
  if (retryAfterSeconds)
    *retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perSecond_)));
  return false;
}

void RateLimiter::Prune(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& kv) {
    double elapsed = std::chrono::duration<double>(now - kv.second.last).count();
    // A bucket that would be full by now equals a new one, so dropping it changes no answer.
    return kv.second.tokens + elapsed * perSecond_ >= burst_;
  });
}

}  // namespace srv
