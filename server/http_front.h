#pragma once
// The HTTP side of both ports on Boost.Beast: accepting, keep-alive, time-outs, request size
// limits, the access log, and a clean stop that lets requests in flight finish.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/access_log.h"
#include "server/reply.h"

namespace srv {

struct FrontLimits {
  size_t maxRequest = 8 * 1024 * 1024;  // request line and headers together
  std::chrono::seconds idle{15};
  std::chrono::seconds request{30};
};

using Handler = std::function<Reply(const RequestView&)>;

class HttpFront {
public:
  // `threads` workers, each with its own context; connections are spread over them.
  HttpFront(int threads, FrontLimits limits, AccessLog& log);
  ~HttpFront();

  // Binds and starts accepting; answers the bound port (useful with port 0). Request bodies
  // longer than maxBody are refused with 413.
  // Throws boost::system::system_error when the address cannot be bound.
  uint16_t Listen(const boost::asio::ip::tcp::endpoint& at, std::string portName, Handler handler,
                  size_t maxBody);

  // Runs the workers on this thread and its own until a Stop has drained. Blocks.
  void Run();
  // No new connections; idle ones close now, the others after their answer; past the drain
  // limit the rest are dropped. Thread-safe.
  void Stop(std::chrono::seconds drainLimit);
  size_t OpenConnections() const;
  // The first worker's context (acceptors, signals).
  boost::asio::io_context& MainContext();

  struct Shared;

private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace srv
