#pragma once
// One line per request on standard output: time, client, port, what was asked (a command
// name or a file path, never a query or a token), status, sizes and time taken.
#include <cstddef>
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
  // Lines go to the descriptor with one write each, so threads need no lock between them.
  explicit AccessLog(int fd = 1) : fd_(fd) {}
  void Write(const AccessEntry& e);

private:
  int fd_;
};

}  // namespace srv
