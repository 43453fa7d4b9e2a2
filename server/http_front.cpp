#include "server/http_front.h"

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "server/http_session.h"

namespace srv {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {

constexpr int BusyRetrySeconds = 5;

// The whole answer to a connection past the cap, written before the close.
std::string TooManyConnectionsAnswer() {
  std::string body = ErrorReply(503, "too many connections, try again later").body;
  return "HTTP/1.1 503 Service Unavailable\r\nServer: monowheel-server\r\n"
         "Content-Type: application/json\r\nRetry-After: " +
         std::to_string(BusyRetrySeconds) +
         "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         body;
}

// An exception that escapes a handler ends only the connection whose handler it was (its
// last reference goes with the handler); the worker carries on with the others.
void RunCatching(asio::io_context& context) {
  while (true) {
    try {
      context.run();
      return;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "monowheel-server> a connection failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "monowheel-server> a connection failed\n");
    }
  }
}

using Bytes = std::array<uint8_t, 16>;

Bytes BytesOf(const asio::ip::address& a) {
  if (a.is_v4()) return asio::ip::make_address_v6(asio::ip::v4_mapped, a.to_v4()).to_bytes();
  return a.to_v6().to_bytes();
}

bool InNetwork(const Bytes& address, const Network& n) {
  int whole = n.bits / 8;
  for (int i = 0; i < whole; ++i)
    if (address[i] != n.bytes[i]) return false;
  int rest = n.bits % 8;
  if (rest == 0) return true;
  auto mask = static_cast<uint8_t>(0xff << (8 - rest));
  return (address[whole] & mask) == n.bytes[whole];
}

// Optional white space around a list element.
std::string_view Trimmed(std::string_view s) {
  size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

std::optional<asio::ip::address> ParseAddress(std::string_view text) {
  error_code ec;
  auto a = asio::ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  return a;
}

}  // namespace

std::optional<Network> ParseNetwork(std::string_view text) {
  size_t slash = text.find('/');
  auto address = ParseAddress(text.substr(0, slash));
  if (!address) return std::nullopt;
  Network n;
  n.bytes = BytesOf(*address);
  int most = address->is_v4() ? 32 : 128;
  int bits = most;
  if (slash != std::string_view::npos) {
    std::string_view b = text.substr(slash + 1);
    auto [end, ec] = std::from_chars(b.data(), b.data() + b.size(), bits);
    if (b.empty() || ec != std::errc() || end != b.data() + b.size() || bits < 0 || bits > most)
      return std::nullopt;
  }
  n.bits = bits + (128 - most);
  Network masked = n;
  for (int i = 0; i < 16; ++i) {
    int kept = std::clamp(n.bits - 8 * i, 0, 8);
    masked.bytes[i] &= static_cast<uint8_t>(0xff00 >> kept);
  }
  // 10.1.2.3/8 is more likely a slip than a wish for all of 10.0.0.0/8.
  if (masked.bytes != n.bytes) return std::nullopt;
  return n;
}

std::string AddressText(const asio::ip::address& a) {
  if (a.is_v6() && a.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string();
  return a.to_string();
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& networks) {
  for (const auto& text : networks) {
    auto n = ParseNetwork(text);
    if (!n) throw std::invalid_argument("not an address or ADDR/BITS network: " + text);
    networks_.push_back(*n);
  }
}

bool TrustedProxies::Contains(const asio::ip::address& a) const {
  Bytes bytes = BytesOf(a);
  for (const auto& n : networks_)
    if (InNetwork(bytes, n)) return true;
  return false;
}

std::string TrustedProxies::ClientOf(const asio::ip::address& peer,
                                     const std::vector<std::string_view>& forwardedFor) const {
  if (!Contains(peer)) return AddressText(peer);
  // Each proxy appends the address it was reached from: read from the right, past our own.
  for (auto field = forwardedFor.rbegin(); field != forwardedFor.rend(); ++field) {
    std::string_view list = *field;
    while (true) {
      size_t comma = list.rfind(',');
      std::string_view entry =
          Trimmed(comma == std::string_view::npos ? list : list.substr(comma + 1));
      if (!entry.empty()) {
        auto address = ParseAddress(entry);
        if (!address) return AddressText(peer);
        if (!Contains(*address)) return AddressText(*address);
      }
      if (comma == std::string_view::npos) break;
      list = list.substr(0, comma);
    }
  }
  return AddressText(peer);
}

struct HttpFront::Shared {
  std::shared_ptr<Connections> connections;
  const std::string busyAnswer = TooManyConnectionsAnswer();
  // Accepting has a thread of its own: a burst of new connections is taken at once instead
  // of one per turn of a worker busy with requests.
  asio::io_context acceptContext{1};
  // One context per worker thread: a connection lives on one of them, so its handlers
  // never run at the same time and need no strand or lock.
  std::vector<std::unique_ptr<asio::io_context>> workers;
  size_t nextWorker = 0;  // used on the accepting thread only
  std::mutex mu;
  std::vector<std::shared_ptr<tcp::acceptor>> acceptors;

  Shared(FrontLimits l, AccessLog& a) : connections(std::make_shared<Connections>(l, a)) {}
};

namespace {

// Past the cap a connection gets its 503 straight away, from the accepting thread; the
// answer is small enough for an empty socket buffer, so the write does not block.
void TurnAway(HttpFront::Shared& shared, const Port& port, tcp::socket socket) {
  error_code ec;
  auto peer = socket.remote_endpoint(ec);
  std::string client = ec ? "-" : AddressText(peer.address());
  socket.non_blocking(true, ec);
  socket.write_some(asio::buffer(shared.busyAnswer), ec);
  socket.shutdown(tcp::socket::shutdown_send, ec);
  // What the client already sent is read, so the close does not reset the answer away.
  char drain[4096];
  socket.read_some(asio::buffer(drain), ec);
  socket.close(ec);
  shared.connections->log.Write({client, port.name, "-", 503, 0, 0, 0});
}

void Accept(std::shared_ptr<tcp::acceptor> acceptor, std::shared_ptr<HttpFront::Shared> shared,
            std::shared_ptr<const Port> port) {
  auto& worker = *shared->workers[shared->nextWorker++ % shared->workers.size()];
  acceptor->async_accept(worker, [acceptor, shared, port](error_code ec, tcp::socket socket) {
    auto& all = *shared->connections;
    if (all.stopping || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors and the like: wait a moment instead of spinning.
      std::fprintf(stderr, "monowheel-server> accept on the %s port failed: %s\n",
                   port->name.c_str(), ec.message().c_str());
      auto timer = std::make_shared<asio::steady_timer>(acceptor->get_executor(),
                                                        std::chrono::milliseconds(100));
      timer->async_wait(
          [timer, acceptor, shared, port](error_code) { Accept(acceptor, shared, port); });
      return;
    }
    if (all.open.load() >= all.limits.maxConnections) {
      TurnAway(*shared, *port, std::move(socket));
    } else {
      all.open.fetch_add(1);
      socket.set_option(tcp::no_delay(true), ec);
      StartSession(std::move(socket), shared->connections, port);
    }
    Accept(acceptor, shared, port);
  });
}

// Polls until every connection is gone or the drain limit passes, then ends the workers.
void DrainThenStop(std::shared_ptr<HttpFront::Shared> shared,
                   std::shared_ptr<asio::steady_timer> timer,
                   std::chrono::steady_clock::time_point deadline) {
  size_t open;
  {
    std::lock_guard lock(shared->connections->mu);
    open = shared->connections->live.size();
  }
  if (open == 0 || std::chrono::steady_clock::now() >= deadline) {
    if (open > 0)
      std::fprintf(stderr, "monowheel-server> %zu connections still open; closing them\n", open);
    for (auto& w : shared->workers) w->stop();
    shared->acceptContext.stop();
    return;
  }
  timer->expires_after(std::chrono::milliseconds(20));
  timer->async_wait(
      [shared, timer, deadline](error_code) { DrainThenStop(shared, timer, deadline); });
}

}  // namespace

HttpFront::HttpFront(int threads, FrontLimits limits, AccessLog& log)
    : shared_(std::make_shared<Shared>(limits, log)) {
  for (int i = 0; i < std::max(1, threads); ++i)
    shared_->workers.push_back(std::make_unique<asio::io_context>(1));
}

HttpFront::~HttpFront() = default;

asio::io_context& HttpFront::MainContext() { return shared_->acceptContext; }

uint16_t HttpFront::Listen(const tcp::endpoint& at, std::string portName, Handler handler,
                           PortLimits limits) {
  auto acceptor = std::make_shared<tcp::acceptor>(MainContext());
  acceptor->open(at.protocol());
  acceptor->set_option(asio::socket_base::reuse_address(true));
  acceptor->bind(at);
  acceptor->listen(asio::socket_base::max_listen_connections);
  uint16_t port = acceptor->local_endpoint().port();
  {
    std::lock_guard lock(shared_->mu);
    shared_->acceptors.push_back(acceptor);
  }
  auto served = std::make_shared<const Port>(Port{std::move(portName), std::move(handler), limits});
  // Started on the accepting thread, the only one that touches nextWorker.
  asio::post(MainContext(),
             [acceptor, shared = shared_, served] { Accept(acceptor, shared, served); });
  return port;
}

void HttpFront::Run() {
  using Guard = asio::executor_work_guard<asio::io_context::executor_type>;
  std::vector<Guard> guards;
  guards.emplace_back(shared_->acceptContext.get_executor());
  for (auto& w : shared_->workers) guards.emplace_back(w->get_executor());
  std::vector<std::thread> threads;
  for (auto& w : shared_->workers) threads.emplace_back([w = w.get()] { RunCatching(*w); });
  RunCatching(shared_->acceptContext);
  for (auto& t : threads) t.join();
}

void HttpFront::Stop(std::chrono::seconds drainLimit) {
  if (shared_->connections->stopping.exchange(true)) return;
  {
    std::lock_guard lock(shared_->mu);
    for (auto& a : shared_->acceptors)
      asio::post(a->get_executor(), [a] {
        error_code ec;
        a->close(ec);
      });
  }
  CloseIdleSessions(*shared_->connections);
  auto timer = std::make_shared<asio::steady_timer>(MainContext());
  asio::post(MainContext(), [shared = shared_, timer, drainLimit] {
    DrainThenStop(shared, timer, std::chrono::steady_clock::now() + drainLimit);
  });
}

size_t HttpFront::OpenConnections() const {
  std::lock_guard lock(shared_->connections->mu);
  return shared_->connections->live.size();
}

}  // namespace srv
