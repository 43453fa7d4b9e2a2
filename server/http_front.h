#pragma once
// The HTTP side of both ports on Boost.Beast: accepting, the connection cap, keep-alive,
// time-outs, request size limits and the memory they may hold, the access log, and a clean
// stop that lets requests in flight finish.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/access_log.h"
#include "server/reply.h"

namespace srv {

struct FrontLimits {
  size_t maxRequest = 8 * 1024 * 1024;  // the head of a request its port lets be long
  // Head, and body, of every other request. Below Beast's 64 KiB bound on one header field,
  // which it enforces by throwing.
  size_t shortRequest = 32 * 1024;
  size_t maxConnections = 10000;
  size_t requestMemory = 256 * 1024 * 1024;  // all unfinished requests together
  std::chrono::seconds idle{15};
  std::chrono::seconds request{30};
};

using Handler = std::function<Reply(const RequestView&)>;

struct PortLimits {
  size_t maxBody = 16 * 1024;
  // Given the first bytes of a request, or of its body, once they pass the short limit:
  // whether it may go on up to the long one. None: every request of the port is short.
  bool (*mayBeLong)(std::string_view start) = nullptr;
};

class HttpFront {
public:
  // `threads` workers, each with its own context; connections are spread over them. One
  // more thread accepts, so new connections never wait behind requests.
  HttpFront(int threads, FrontLimits limits, AccessLog& log);
  ~HttpFront();

  // Binds and starts accepting; answers the bound port (useful with port 0).
  // Throws boost::system::system_error when the address cannot be bound.
  uint16_t Listen(const boost::asio::ip::tcp::endpoint& at, std::string portName, Handler handler,
                  PortLimits limits);

  // Runs the workers, the accepting one on this thread, until a Stop has drained. Blocks.
  void Run();
  // No new connections; idle ones close now, the others after their answer; past the drain
  // limit the rest are dropped. Thread-safe.
  void Stop(std::chrono::seconds drainLimit);
  size_t OpenConnections() const;
  // The accepting thread's context (acceptors, signals).
  boost::asio::io_context& MainContext();

  struct Shared;

private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace srv
