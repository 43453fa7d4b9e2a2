#include "server/http_session.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

namespace srv {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// What one read takes; a request holding no more than this does not count against the
// memory budget.
constexpr size_t ReadBytes = 16 * 1024;
constexpr int BusyRetrySeconds = 5;
// How long a refusal (a 408 say) may take to leave before the connection is dropped.
constexpr auto RefusalWriteTime = std::chrono::seconds(5);
constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";

const char* ContentType(int status) {
  return status == 200 || status >= 400 ? "application/json" : "text/plain";
}

bool AsksToContinue(const http::request<http::string_body>& req) {
  auto it = req.find(http::field::expect);
  return req.version() >= 11 && it != req.end() && beast::iequals(it->value(), "100-continue");
}

}  // namespace

class Session : public std::enable_shared_from_this<Session> {
public:
  Session(tcp::socket socket, std::shared_ptr<Connections> all, std::shared_ptr<const Port> port)
      : socket_(std::move(socket)),
        timer_(socket_.get_executor()),
        all_(std::move(all)),
        port_(std::move(port)),
        share_(all_->budget) {
    beast::error_code ec;
    auto ep = socket_.remote_endpoint(ec);
    if (!ec) {
      peer_ = ep.address();
      peerTrusted_ = all_->limits.proxies.Contains(*peer_);
    }
    peerText_ = ec ? "-" : AddressText(ep.address());
    client_ = peerText_;
  }

  ~Session() {
    all_->open.fetch_sub(1);
    std::lock_guard lock(all_->mu);
    all_->live.erase(this);
  }

  void Start() {
    {
      std::lock_guard lock(all_->mu);
      all_->live[this] = weak_from_this();
    }
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
  }

  // Called on any thread when the server stops.
  void CloseIfIdle() {
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
      if (self->phase_ == Phase::Idle) self->Cancel();
    });
  }

private:
  enum class Phase { Idle, Reading, Writing };

  // A kept-alive connection may wait up to the idle time for its next request.
  void WaitForRequest() {
    if (all_->stopping) return Close();
    parser_.reset();
    share_.Release();
    // A large request leaves no large buffer behind on a kept-alive connection.
    if (buffer_.capacity() > 4 * ReadBytes) buffer_.shrink_to_fit();
    if (buffer_.size() > 0) return StartRequest();
    phase_ = Phase::Idle;
    SetDeadline(all_->limits.idle);
    ReadSome();
  }

  // The whole request must arrive within the request time.
  void StartRequest() {
    phase_ = Phase::Reading;
    started_ = Clock::now();
    requestBytes_ = 0;
    longHead_ = false;
    bodyChecked_ = false;
    continued_ = false;
    NewParser(ShortLimit());
    SetDeadline(all_->limits.request);
    Parse();
  }

  // No request goes past the long limit, however short the long one is set.
  size_t ShortLimit() const { return std::min(all_->limits.shortRequest, all_->limits.maxRequest); }

  void NewParser(size_t headLimit) {
    parser_.emplace();
    parser_->eager(true);
    parser_->header_limit(static_cast<std::uint32_t>(
        std::min<size_t>(headLimit, std::numeric_limits<std::uint32_t>::max())));
    parser_->body_limit(port_->limits.maxBody);
  }

  void ReadSome() {
    socket_.async_read_some(buffer_.prepare(ReadBytes),
                            [self = shared_from_this()](beast::error_code ec, size_t n) {
                              self->buffer_.commit(n);
                              if (self->timedOut_) return self->OnTimeout();
                              // The peer went away, or a stop cancelled the wait.
                              if (ec) return self->Close();
                              if (self->phase_ == Phase::Idle) return self->StartRequest();
                              self->Parse();
                            });
  }

  // Feeds what has arrived to the parser, then answers, refuses or reads on.
  void Parse() {
    beast::error_code ec;
    try {
      size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      requestBytes_ += used;
    } catch (const std::length_error&) {
      // Beast's own bound on one header name or value.
      return Refuse(431, "request header field too large");
    } catch (const std::exception&) {
      return Refuse(400, "malformed request");
    }
    if (ec == http::error::header_limit) return OnHeadLimit();
    if (ec == http::error::body_limit) return Refuse(413, "request body too large");
    if (ec && ec != http::error::need_more) return Refuse(400, "malformed request");
    if (!HoldMemory()) return Refuse(503, "server busy, try again later", BusyRetrySeconds);
    if (parser_->is_header_done()) {
      if (!BodyMayGoOn()) return Refuse(413, "request body too large");
      if (parser_->is_done()) return Answer();
      if (!continued_ && AsksToContinue(parser_->get())) return WriteContinue();
    }
    ReadSome();
  }

  // The head passed its limit: a long request line the port allows reads on, up to the long
  // limit; anything else is refused.
  void OnHeadLimit() {
    std::string_view start(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    size_t limit = longHead_ ? all_->limits.maxRequest : ShortLimit();
    // The parser has taken the request line once it knows the target.
    bool lineDone = !parser_->get().target().empty() || start.find("\r\n") < limit;
    if (lineDone) return Refuse(431, "request headers too large");
    if (!longHead_ && port_->limits.mayBeLong && port_->limits.mayBeLong(start) &&
        all_->limits.maxRequest > ShortLimit()) {
      longHead_ = true;
      NewParser(all_->limits.maxRequest);  // nothing was taken yet: it starts over
      // Room for the whole head at once: growing by doubling would copy it over and over,
      // and the pages not yet written cost no memory.
      buffer_.reserve(all_->limits.maxRequest + ReadBytes);
      return Parse();
    }
    return Refuse(414, "request too long");
  }

  // A body past the short limit must start as the port's long kind.
  bool BodyMayGoOn() {
    const std::string& body = parser_->get().body();
    if (bodyChecked_ || body.size() <= ShortLimit()) return true;
    bodyChecked_ = true;
    return port_->limits.mayBeLong && port_->limits.mayBeLong(body);
  }

  // Past the first read, a request's bytes (a declared body whole) come from the budget.
  bool HoldMemory() {
    size_t body = parser_->get().body().size();
    if (parser_->is_header_done())
      if (auto declared = parser_->content_length()) body = std::max<size_t>(body, *declared);
    size_t held = buffer_.size() + body;
    return held <= ReadBytes || share_.HoldAtLeast(held);
  }

  void WriteContinue() {
    continued_ = true;
    asio::async_write(socket_, asio::buffer(Continue),
                      [self = shared_from_this()](beast::error_code ec, size_t) {
                        if (ec || self->timedOut_) return self->Close();
                        self->ReadSome();
                      });
  }

  void Answer() {
    auto& req = parser_->get();
    RequestView view;
    view.method = req.method_string();
    view.target = req.target();
    view.body = req.body();
    if (auto it = req.find(http::field::authorization); it != req.end())
      view.authorization = it->value();
    if (auto it = req.find(http::field::if_none_match); it != req.end())
      view.ifNoneMatch = it->value();
    if (auto it = req.find(http::field::origin); it != req.end()) view.origin = it->value();
    if (auto it = req.find(http::field::access_control_request_method); it != req.end())
      view.preflightMethod = it->value();
    if (auto it = req.find(http::field::accept_encoding); it != req.end())
      view.acceptEncoding = it->value();
    client_ = ClientOfRequest();
    view.client = client_;
    bool keepAlive = req.keep_alive() && !all_->stopping;
    Reply reply;
    try {
      reply = port_->handler(view);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "monowheel-server> a request on the %s port failed: %s\n",
                   port_->name.c_str(), e.what());
      reply = ErrorReply(500, "internal error");
      keepAlive = false;
    }
    Respond(std::move(reply), req.version(), keepAlive);
  }

  void OnTimeout() {
    timedOut_ = false;
    // A connection waiting for its next request just closes; a request cut short is told.
    if (phase_ == Phase::Reading) return Refuse(408, "request timed out");
    Close();
  }

  // Only a trusted proxy's X-Forwarded-For is read, and only once the head is in.
  std::string ClientOfRequest() const {
    if (!peerTrusted_ || !parser_ || !parser_->is_header_done()) return peerText_;
    std::vector<std::string_view> forwarded;
    for (const auto& field : parser_->get())
      if (beast::iequals(field.name_string(), "X-Forwarded-For"))
        forwarded.push_back(field.value());
    return all_->limits.proxies.ClientOf(*peer_, forwarded);
  }

  void Refuse(int status, const char* text, int retryAfterSeconds = 0) {
    client_ = ClientOfRequest();
    Reply r = ErrorReply(status, text);
    r.retryAfterSeconds = retryAfterSeconds;
    requestBytes_ += buffer_.size();  // received, though never parsed
    Respond(std::move(r), 11, false);
  }

  void Respond(Reply reply, unsigned version, bool keepAlive) {
    phase_ = Phase::Writing;
    // A HEAD gets the head of whatever answer it has, never a body.
    bool head = parser_ && parser_->get().method() == http::verb::head;
    res_ = {};
    res_.version(version);
    res_.result(static_cast<http::status>(reply.status));
    res_.set(http::field::server, "monowheel-server");
    res_.set(http::field::content_type,
             reply.contentType.empty() ? ContentType(reply.status) : reply.contentType);
    if (reply.retryAfterSeconds > 0)
      res_.set(http::field::retry_after, std::to_string(reply.retryAfterSeconds));
    if (reply.allow) res_.set(http::field::allow, reply.allow);
    if (!reply.etag.empty()) res_.set(http::field::etag, reply.etag);
    for (const auto& [name, value] : reply.fields) res_.set(name, value);
    size_t bodyBytes = reply.body.size();
    if (reply.status == 304) {
      // Neither a body nor a length: a length would have to be that of the unsent file.
    } else if (reply.headOnly || head) {
      res_.content_length(bodyBytes);
    } else {
      res_.body() = std::move(reply.body);
      res_.prepare_payload();
    }
    res_.keep_alive(keepAlive);
    all_->log.Write({client_, port_->name, reply.logWhat, reply.status, requestBytes_, bodyBytes,
                     std::chrono::duration<double, std::milli>(Clock::now() - started_).count()});
    SetDeadline(keepAlive ? Clock::duration(all_->limits.request)
                          : std::min<Clock::duration>(all_->limits.request, RefusalWriteTime));
    http::async_write(socket_, res_,
                      [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                        if (ec || self->timedOut_ || !keepAlive) return self->Close();
                        self->res_ = {};
                        self->WaitForRequest();
                      });
  }

  // One timer per connection, armed for the earliest deadline it has seen: moving the
  // deadline later, as every request does, costs no timer call.
  void SetDeadline(Clock::duration d) {
    deadline_ = Clock::now() + d;
    if (armed_ && deadline_ >= armedFor_) return;
    Arm();
  }

  void Arm() {
    armed_ = true;
    armedFor_ = deadline_;
    timer_.expires_at(armedFor_);
    timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      auto self = weak.lock();
      if (ec || !self) return;
      self->armed_ = false;
      if (!self->socket_.is_open()) return;
      if (Clock::now() < self->deadline_) return self->Arm();
      self->timedOut_ = true;
      self->Cancel();
    });
  }

  void Cancel() {
    beast::error_code ec;
    socket_.cancel(ec);
  }

  void Close() {
    beast::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    socket_.close(ec);
    timer_.cancel();
  }

  tcp::socket socket_;
  asio::steady_timer timer_;
  std::shared_ptr<Connections> all_;
  std::shared_ptr<const Port> port_;
  BudgetShare share_;
  std::optional<asio::ip::address> peer_;  // none when the socket could not tell
  bool peerTrusted_ = false;               // its X-Forwarded-For is believed
  std::string peerText_;
  std::string client_;  // what the current request counts as
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> res_;
  Phase phase_ = Phase::Idle;
  Clock::time_point started_ = Clock::now();
  size_t requestBytes_ = 0;
  bool longHead_ = false;     // the head may be up to the long limit
  bool bodyChecked_ = false;  // a long body was found to be the port's long kind
  bool continued_ = false;    // "100 Continue" was sent
  Clock::time_point deadline_;
  Clock::time_point armedFor_;
  bool armed_ = false;
  bool timedOut_ = false;
};

void StartSession(tcp::socket socket, std::shared_ptr<Connections> all,
                  std::shared_ptr<const Port> port) {
  std::make_shared<Session>(std::move(socket), std::move(all), std::move(port))->Start();
}

void CloseIdleSessions(Connections& all) {
  std::vector<std::shared_ptr<Session>> live;
  {
    std::lock_guard lock(all.mu);
    for (auto& [raw, weak] : all.live)
      if (auto s = weak.lock()) live.push_back(std::move(s));
  }
  for (auto& s : live) s->CloseIfIdle();
}

}  // namespace srv
