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
  HttpFront(boost::asio::io_context& ioc, FrontLimits limits, AccessLog& log);
  ~HttpFront();

  // Binds and starts accepting; answers the bound port (useful with port 0). Request bodies
  // longer than maxBody are refused with 413.
  // Throws boost::system::system_error when the address cannot be bound.
  uint16_t Listen(const boost::asio::ip::tcp::endpoint& at, std::string portName, Handler handler,
                  size_t maxBody);

  // No new connections; idle ones close now, the others after their answer. Thread-safe.
  void Stop();
  size_t OpenConnections() const;

  struct Shared;

private:
  boost::asio::io_context& ioc_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace srv
