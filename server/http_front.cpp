#include "server/http_front.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace srv {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t FirstReadBytes = 16 * 1024;

const char* ContentType(int status) {
  return status == 200 || status >= 400 ? "application/json" : "text/plain";
}

}  // namespace

class Session;

struct HttpFront::Shared {
  FrontLimits limits;
  AccessLog& log;
  // One context per worker thread: a connection lives on one of them, so its handlers
  // never run at the same time and need no strand or lock.
  std::vector<std::unique_ptr<asio::io_context>> workers;
  std::atomic<size_t> nextWorker{0};
  std::atomic<bool> stopping{false};
  mutable std::mutex mu;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
  std::vector<std::shared_ptr<tcp::acceptor>> acceptors;

  Shared(FrontLimits l, AccessLog& a) : limits(l), log(a) {}
};

class Session : public std::enable_shared_from_this<Session> {
public:
  Session(tcp::socket socket, std::shared_ptr<HttpFront::Shared> shared, std::string portName,
          std::shared_ptr<Handler> handler, size_t maxBody)
      : stream_(std::move(socket)),
        shared_(std::move(shared)),
        portName_(std::move(portName)),
        handler_(std::move(handler)),
        maxBody_(maxBody),
        buffer_(shared_->limits.maxRequest + maxBody + FirstReadBytes) {
    beast::error_code ec;
    auto ep = stream_.socket().remote_endpoint(ec);
    client_ = ec ? "-" : ep.address().to_string();
  }

  ~Session() {
    std::lock_guard lock(shared_->mu);
    shared_->sessions.erase(this);
  }

  void Start() {
    {
      std::lock_guard lock(shared_->mu);
      shared_->sessions[this] = weak_from_this();
    }
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
  }

  // Called on any thread when the server stops: an idle connection closes at once.
  void StopIfIdle() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      if (self->idle_) self->stream_.cancel();
    });
  }

private:
  // Idle phase: a kept-alive connection may wait up to the idle time for its next request.
  void WaitForRequest() {
    if (shared_->stopping) return Close();
    if (buffer_.size() > 0) return ReadRequest();
    idle_ = true;
    stream_.expires_after(shared_->limits.idle);
    stream_.async_read_some(buffer_.prepare(FirstReadBytes),
                            [self = shared_from_this()](beast::error_code ec, size_t n) {
                              self->idle_ = false;
                              if (ec) return self->Close();
                              self->buffer_.commit(n);
                              self->ReadRequest();
                            });
  }

  // Request phase: the whole request must arrive within the request time.
  void ReadRequest() {
    started_ = std::chrono::steady_clock::now();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(
        std::min<size_t>(shared_->limits.maxRequest, std::numeric_limits<std::uint32_t>::max())));
    parser_->body_limit(maxBody_);
    stream_.expires_after(shared_->limits.request);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, size_t n) { self->OnRead(ec, n); });
  }

  void OnRead(beast::error_code ec, size_t bytes) {
    if (ec == http::error::end_of_stream || ec == asio::error::eof ||
        ec == asio::error::operation_aborted || ec == asio::error::connection_reset)
      return Close();
    if (ec == http::error::header_limit) {
      // The parser has taken the request line once it knows the target; then the headers
      // are what is too large.
      bool lineDone = !parser_->get().target().empty();
      return Refuse(lineDone ? 431 : 414,
                    lineDone ? "request headers too large" : "request too long", buffer_.size());
    }
    if (ec == http::error::body_limit) return Refuse(413, "request body too large", buffer_.size());
    if (ec == beast::error::timeout) return Refuse(408, "request timed out", buffer_.size());
    if (ec) {
      // A parser fault gets an answer; a broken connection does not.
      if (ec.category() == http::make_error_code(http::error::bad_target).category())
        return Refuse(400, "malformed request", buffer_.size());
      return Close();
    }

    auto& req = parser_->get();
    RequestView view;
    view.method = req.method_string();
    view.target = req.target();
    view.body = req.body();
    if (auto it = req.find(http::field::authorization); it != req.end())
      view.authorization = it->value();
    view.client = client_;
    Reply reply = (*handler_)(view);
    bool keepAlive = req.keep_alive() && !shared_->stopping;
    Respond(std::move(reply), req.version(), keepAlive, bytes);
  }

  void Refuse(int status, const char* text, size_t bytes) {
    Respond(ErrorReply(status, text), 11, false, bytes);
  }

  void Respond(Reply reply, unsigned version, bool keepAlive, size_t requestBytes) {
    res_ = {};
    res_.version(version);
    res_.result(static_cast<http::status>(reply.status));
    res_.set(http::field::server, "monowheel-server");
    res_.set(http::field::content_type, ContentType(reply.status));
    if (reply.retryAfterSeconds > 0)
      res_.set(http::field::retry_after, std::to_string(reply.retryAfterSeconds));
    if (reply.allow) res_.set(http::field::allow, reply.allow);
    size_t bodyBytes = reply.body.size();
    if (reply.headOnly) {
      res_.content_length(bodyBytes);
    } else {
      res_.body() = std::move(reply.body);
      res_.prepare_payload();
    }
    res_.keep_alive(keepAlive);
    shared_->log.Write(
        {client_, portName_, reply.logWhat, reply.status, requestBytes, bodyBytes,
         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
             .count()});
    stream_.expires_after(shared_->limits.request);
    http::async_write(stream_, res_,
                      [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                        if (ec || !keepAlive) return self->Close();
                        self->WaitForRequest();
                      });
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  std::shared_ptr<HttpFront::Shared> shared_;
  std::string portName_;
  std::shared_ptr<Handler> handler_;
  size_t maxBody_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> res_;
  std::string client_;
  bool idle_ = false;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

namespace {

void Accept(std::shared_ptr<tcp::acceptor> acceptor, std::shared_ptr<HttpFront::Shared> shared,
            std::string portName, std::shared_ptr<Handler> handler, size_t maxBody) {
  auto& worker = *shared->workers[shared->nextWorker++ % shared->workers.size()];
  acceptor->async_accept(worker, [acceptor, shared, portName, handler, maxBody](
                                     beast::error_code ec, tcp::socket socket) {
    if (shared->stopping || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors and the like: wait a moment instead of spinning.
      std::fprintf(stderr, "monowheel-server> accept on the %s port failed: %s\n", portName.c_str(),
                   ec.message().c_str());
      auto timer = std::make_shared<asio::steady_timer>(acceptor->get_executor(),
                                                        std::chrono::milliseconds(100));
      timer->async_wait([timer, acceptor, shared, portName, handler, maxBody](beast::error_code) {
        Accept(acceptor, shared, portName, handler, maxBody);
      });
      return;
    }
    socket.set_option(tcp::no_delay(true), ec);
    std::make_shared<Session>(std::move(socket), shared, portName, handler, maxBody)->Start();
    Accept(acceptor, shared, portName, handler, maxBody);
  });
}

// Polls until every connection is gone or the drain limit passes, then ends the workers.
void DrainThenStop(std::shared_ptr<HttpFront::Shared> shared,
                   std::shared_ptr<asio::steady_timer> timer,
                   std::chrono::steady_clock::time_point deadline) {
  size_t open;
  {
    std::lock_guard lock(shared->mu);
    open = shared->sessions.size();
  }
  if (open == 0 || std::chrono::steady_clock::now() >= deadline) {
    if (open > 0)
      std::fprintf(stderr, "monowheel-server> %zu connections still open; closing them\n", open);
    for (auto& w : shared->workers) w->stop();
    return;
  }
  timer->expires_after(std::chrono::milliseconds(20));
  timer->async_wait(
      [shared, timer, deadline](beast::error_code) { DrainThenStop(shared, timer, deadline); });
}

}  // namespace

HttpFront::HttpFront(int threads, FrontLimits limits, AccessLog& log)
    : shared_(std::make_shared<Shared>(limits, log)) {
  for (int i = 0; i < std::max(1, threads); ++i)
    shared_->workers.push_back(std::make_unique<asio::io_context>(1));
}

HttpFront::~HttpFront() = default;

asio::io_context& HttpFront::MainContext() { return *shared_->workers.front(); }

uint16_t HttpFront::Listen(const tcp::endpoint& at, std::string portName, Handler handler,
                           size_t maxBody) {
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
  Accept(acceptor, shared_, std::move(portName), std::make_shared<Handler>(std::move(handler)),
         maxBody);
  return port;
}

void HttpFront::Run() {
  using Guard = asio::executor_work_guard<asio::io_context::executor_type>;
  std::vector<Guard> guards;
  for (auto& w : shared_->workers) guards.emplace_back(w->get_executor());
  std::vector<std::thread> threads;
  for (size_t i = 1; i < shared_->workers.size(); ++i)
    threads.emplace_back([w = shared_->workers[i].get()] { w->run(); });
  shared_->workers.front()->run();
  for (auto& t : threads) t.join();
}

void HttpFront::Stop(std::chrono::seconds drainLimit) {
  if (shared_->stopping.exchange(true)) return;
  std::vector<std::shared_ptr<Session>> live;
  {
    std::lock_guard lock(shared_->mu);
    for (auto& a : shared_->acceptors)
      asio::post(a->get_executor(), [a] {
        beast::error_code ec;
        a->close(ec);
      });
    for (auto& [raw, weak] : shared_->sessions)
      if (auto s = weak.lock()) live.push_back(std::move(s));
  }
  for (auto& s : live) s->StopIfIdle();
  auto timer = std::make_shared<asio::steady_timer>(MainContext());
  asio::post(MainContext(), [shared = shared_, timer, drainLimit] {
    DrainThenStop(shared, timer, std::chrono::steady_clock::now() + drainLimit);
  });
}

size_t HttpFront::OpenConnections() const {
  std::lock_guard lock(shared_->mu);
  return shared_->sessions.size();
}

}  // namespace srv
