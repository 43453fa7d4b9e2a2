#pragma once
// One line per request on standard output: time, client, port, what was asked (a command
// name or a file path, never a query or a token), status, sizes and time taken.
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string_view>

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

class AccessLog {
public:
  explicit AccessLog(std::FILE* out = stdout) : out_(out) {}
  void Write(const AccessEntry& e);

private:
  std::FILE* out_;
  std::mutex mu_;
};

}  // namespace srv
