#pragma once
// One line per request on standard output: time, client, port, what was asked (a command
// name or a file path, never a query or a token), status, sizes and time taken.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace srv {

struct AccessEntry {
  std::string_view client;
  std::string_view port;  // "command" or "file"
  std::string_view what;
  int status = 0;
  size_t requestBytes = 0;
  size_t responseBytes = 0;
  double millis = 0;
};

// Requests hand their line to a bounded queue and a writer thread puts it out, so an output
// that stalls (a pipe nobody reads) never holds a request. Lines that find the queue full
// are dropped and counted; the count is written once the output moves again.
class AccessLog {
public:
  explicit AccessLog(int fd = 1, size_t maxQueuedLines = 4096);
  // Writes what is queued, waiting at most a moment for a stalled output.
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  void Write(const AccessEntry& e);
  uint64_t Dropped() const;

private:
  void Run();

  int fd_;
  size_t maxQueued_;
  mutable std::mutex mu_;
  std::condition_variable wake_;
  std::vector<std::string> queue_;
  uint64_t dropped_ = 0;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace srv
