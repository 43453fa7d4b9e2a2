#include "server/access_log.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

namespace srv {
namespace {

// Names from the network may hold anything; keep a line one line and short.
std::string Printable(std::string_view s) {
  constexpr size_t MaxChars = 200;
  std::string out;
  for (unsigned char c : s.substr(0, MaxChars)) {
    if (c >= 0x21 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  if (s.size() > MaxChars) out += "...";
  return out.empty() ? "-" : out;
}

std::string Stamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", ms);
  return stamp;
}

using Clock = std::chrono::steady_clock;

// Writes text whole, one write at a time and only when poll says the output takes it, so
// the writer never sleeps inside a write; false when the output fails, or is stalled when
// giveUp() says to wait no longer.
template <class GiveUp>
bool WriteWhole(int fd, std::string_view text, const GiveUp& giveUp) {
  while (!text.empty()) {
    pollfd p{fd, POLLOUT, 0};
    int ready = ::poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) {
      if (giveUp()) return false;
      continue;
    }
    if (p.revents & POLLNVAL) return false;
    ssize_t w = ::write(fd, text.data(), text.size());
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (w <= 0) return false;  // a full disk or a closed pipe must not stop the server
    text.remove_prefix(static_cast<size_t>(w));
  }
  return true;
}

// A pipe takes a write of this many bytes whole once poll calls it writable.
constexpr size_t ChunkBytes = PIPE_BUF;
// How long a stopping server waits for a stalled output.
constexpr auto StopWait = std::chrono::seconds(1);

}  // namespace

AccessLog::AccessLog(int fd, size_t maxQueuedLines)
    : fd_(fd), maxQueued_(maxQueuedLines), writer_([this] { Run(); }) {}

AccessLog::~AccessLog() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
  if (uint64_t lost = Dropped()) {
    std::string note = "monowheel-server> access log: " + std::to_string(lost) +
                       " lines dropped, the output did not keep up\n";
    auto giveUpAt = Clock::now() + StopWait;
    WriteWhole(2, note, [&] { return Clock::now() >= giveUpAt; });
  }
}

uint64_t AccessLog::Dropped() const {
  std::lock_guard lock(mu_);
  return dropped_;
}

void AccessLog::Write(const AccessEntry& e) {
  std::string what = Printable(e.what);
  char line[512];
  int n = std::snprintf(line, sizeof line, "%s %.*s %.*s %s %d in=%zu out=%zu %.2fms\n",
                        Stamp().c_str(), static_cast<int>(e.client.size()), e.client.data(),
                        static_cast<int>(e.port.size()), e.port.data(), what.c_str(), e.status,
                        e.requestBytes, e.responseBytes, e.millis);
  if (n <= 0) return;
  size_t len = std::min(static_cast<size_t>(n), sizeof line - 1);
  line[len - 1] = '\n';
  bool wasEmpty;
  {
    std::lock_guard lock(mu_);
    if (queue_.size() >= maxQueued_) {
      ++dropped_;
      return;
    }
    wasEmpty = queue_.empty();
    queue_.emplace_back(line, len);
  }
  if (wasEmpty) wake_.notify_one();
}

void AccessLog::Run() {
  std::vector<std::string> batch;
  uint64_t reported = 0;
  // A stalled output is waited for as long as the server runs, and a moment at the stop.
  Clock::time_point giveUpAt = Clock::time_point::max();
  auto giveUp = [&] {
    std::lock_guard lock(mu_);
    if (stopping_ && giveUpAt == Clock::time_point::max()) giveUpAt = Clock::now() + StopWait;
    return Clock::now() >= giveUpAt;
  };
  while (true) {
    uint64_t dropped;
    {
      std::unique_lock lock(mu_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      batch.swap(queue_);
      dropped = dropped_;
    }
    // Whole lines, as many as one write takes.
    size_t lost = 0;
    std::string chunk;
    for (size_t i = 0; i < batch.size(); ++i) {
      chunk += batch[i];
      if (i + 1 < batch.size() && chunk.size() + batch[i + 1].size() <= ChunkBytes) continue;
      size_t lines = static_cast<size_t>(std::count(chunk.begin(), chunk.end(), '\n'));
      if (lost > 0 || !WriteWhole(fd_, chunk, giveUp)) lost += lines;
      chunk.clear();
    }
    if (dropped > reported && lost == 0) {
      std::string note = Stamp() + " access log: " + std::to_string(dropped - reported) +
                         " lines dropped, the output did not keep up\n";
      if (WriteWhole(fd_, note, giveUp)) reported = dropped;
    }
    batch.clear();
    if (lost > 0) {
      std::lock_guard lock(mu_);
      dropped_ += lost;
    }
  }
}

}  // namespace srv
