#pragma once
// The HTTP side of both ports on Boost.Beast: accepting, the connection cap, keep-alive,
// time-outs, request size limits and the memory they may hold, the access log, which
// client a request counts as (behind trusted proxies), and a clean stop that lets requests
// in flight finish.
#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/access_log.h"
#include "server/reply.h"

namespace srv {

// An address, or a network as ADDR/BITS, IPv4 or IPv6. IPv4 is kept as IPv4-mapped IPv6, so
// a mapped peer and its IPv4 form are one address.
struct Network {
  std::array<uint8_t, 16> bytes{};  // the host bits are zero
  int bits = 128;
};

// None when the text is not an address or network (host bits set count as a typo: none).
std::optional<Network> ParseNetwork(std::string_view text);

// The address as the access log and the per-address limits name it: IPv4-mapped IPv6 as IPv4.
std::string AddressText(const boost::asio::ip::address& a);

// The proxies (load balancers) whose X-Forwarded-For is believed, parsed once at start.
class TrustedProxies {
public:
  TrustedProxies() = default;
  // Throws std::invalid_argument naming the first text that ParseNetwork refuses.
  explicit TrustedProxies(const std::vector<std::string>& networks);

  bool empty() const { return networks_.empty(); }
  bool Contains(const boost::asio::ip::address& a) const;

  // The address a request from `peer` counts as. A peer that is not a trusted proxy is the
  // client, whatever it sends. From a trusted one: the rightmost entry of X-Forwarded-For
  // (every such header field, in order, each a comma list) that is not itself a trusted
  // proxy; entries further left are the client's to make up. An unparsable entry, or none
  // left, and the peer is used.
  std::string ClientOf(const boost::asio::ip::address& peer,
                       const std::vector<std::string_view>& forwardedFor) const;

private:
  std::vector<Network> networks_;
};

struct FrontLimits {
  size_t maxRequest = 8 * 1024 * 1024;  // the head of a request its port lets be long
  // Head, and body, of every other request. Below Beast's 64 KiB bound on one header field,
  // which it enforces by throwing.
  size_t shortRequest = 32 * 1024;
  size_t maxConnections = 10000;
  size_t requestMemory = 256 * 1024 * 1024;  // all unfinished requests together
  std::chrono::seconds idle{15};
  std::chrono::seconds request{30};
  TrustedProxies proxies;  // none: every peer is its own client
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
