#pragma once
// The rules both stores answer by, kept once: the quota's wait, the bucket's refill and when
// old buckets are cleared away.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "server/store/store.h"

namespace srv::rules {

inline constexpr int64_t HourSeconds = 3600;
// Every this many takes a connection clears the buckets that have refilled completely: a full
// bucket carries nothing a new one would not.
inline constexpr unsigned PruneEveryTakes = 1000;

inline int64_t NowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

inline double NowSecondsPrecise() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Whether an upload of `bytes` fits an hour that already counts `counted` bytes.
inline bool FitsHour(int64_t counted, int64_t bytes, int64_t quota) {
  return counted + bytes <= quota;
}

// The wait after a quota refusal: until the oldest upload counted leaves the hour, or a whole
// hour when nothing is counted yet (the level alone is larger than the quota).
inline int QuotaRetrySeconds(int64_t counted, int64_t oldestAt, int64_t now) {
  int64_t wait = counted == 0 ? HourSeconds : oldestAt + HourSeconds - now;
  return static_cast<int>(std::clamp<int64_t>(wait, 1, HourSeconds));
}

// The tokens a bucket holds at `now`, refilled since `stamp` up to the burst.
inline double Refilled(double tokens, double stamp, double now, const RateRule& rule) {
  return std::min(rule.burst, tokens + std::max(0.0, now - stamp) * rule.perSecond);
}

// The answer to a take that found less than a token.
inline RateVerdict Refused(double available, const RateRule& rule) {
  return {false, std::max(1, static_cast<int>(std::ceil((1.0 - available) / rule.perSecond)))};
}

// Seconds after which an untouched bucket is full again.
inline double FullAfterSeconds(const RateRule& rule) { return rule.burst / rule.perSecond; }

}  // namespace srv::rules
