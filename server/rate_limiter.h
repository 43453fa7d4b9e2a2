#pragma once
// Token buckets per key (a client address and a command): a burst, then a steady refill.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace srv {

class RateLimiter {
public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double burst, double perMinute) : burst_(burst), perSecond_(perMinute / 60.0) {}

  // Takes one token for the key; when there is none, answers false and the seconds until one.
  bool Take(const std::string& key, Clock::time_point now, int* retryAfterSeconds = nullptr);

private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  // Full buckets carry no information; they are dropped once the table grows this large.
  static constexpr size_t PruneAbove = 50000;

  void Prune(Clock::time_point now);

  double burst_;
  double perSecond_;
  std::mutex mu_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace srv
