#include "server/access_log.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

}  // namespace

void AccessLog::Write(const AccessEntry& e) {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  std::string what = Printable(e.what);
  char line[512];
  int n = std::snprintf(line, sizeof line, "%s.%03dZ %.*s %.*s %s %d in=%zu out=%zu %.2fms\n",
                        stamp, ms, static_cast<int>(e.client.size()), e.client.data(),
                        static_cast<int>(e.port.size()), e.port.data(), what.c_str(), e.status,
                        e.requestBytes, e.responseBytes, e.millis);
  if (n <= 0) return;
  size_t len = std::min(static_cast<size_t>(n), sizeof line - 1);
  line[len - 1] = '\n';
  size_t done = 0;
  while (done < len) {
    ssize_t w = ::write(fd_, line + done, len - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // a full disk or a closed pipe must not stop the server
    done += static_cast<size_t>(w);
  }
}

}  // namespace srv
