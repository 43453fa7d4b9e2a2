/*
 * Answers HTTP on a loopback port from a table of handlers keyed by decoded path, and records each
 * request it dispatches. One background thread runs the accept loop and the sessions, while tests
 * fill the table and read the record from their own thread, so both sit behind one mutex. A
 * session reads a request, gets its reply from Dispatch, writes it, and reads again for as long as
 * the connection is kept alive.
 */
#include "support/http_test_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>

#include "engine/url/percent_encoding.h"

namespace testsupport {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// The tests look at what the client sent: a broken escape stands for itself here, where the
// real server refuses the request.
std::string Decoded(const std::string& text) {
  return *eng::url::PercentDecode(text, eng::url::BadEscape::Keep);
}

}  // namespace

// Splits on & and = before decoding, so an escaped %26 stays inside its value. The first match
// wins. For "a=1&b", "b" gives an empty string, just as an absent name does.
std::string HttpRequest::QueryParam(const std::string& name) const {
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    size_t eq = pair.find('=');
    if (Decoded(pair.substr(0, eq)) == name)
      return eq == std::string::npos ? std::string() : Decoded(pair.substr(eq + 1));
    start = end + 1;
  }
  return {};
}

struct HttpTestServer::Impl {
  asio::io_context io;
  tcp::acceptor acceptor{io};

  void Accept(HttpTestServer& owner) {
    acceptor.async_accept([this, &owner](beast::error_code ec, tcp::socket socket) {
      if (ec) return;
      ++owner.connections_;
      auto session = std::make_shared<Session>(std::move(socket), owner);
      session->Read();
      // Each accept takes one client, so the next one is queued here.
      Accept(owner);
    });
  }

  struct Session : std::enable_shared_from_this<Session> {
    Session(tcp::socket s, HttpTestServer& o) : stream(std::move(s)), owner(o) {}
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser;
    bhttp::response<bhttp::string_body> res;
    HttpTestServer& owner;

    void Read() {
      // A parser serves a single message, so each request gets a new one; the buffer stays, as it
      // may already hold bytes of the next request.
      parser.emplace();
      // Commands carry whole levels in the query.
      parser->header_limit(64 * 1024 * 1024);
      parser->body_limit(64 * 1024 * 1024);
      bhttp::async_read(stream, buffer, *parser,
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                          if (ec) return;
                          self->OnRequest();
                        });
    }

    void OnRequest() {
      auto& req = parser->get();
      HttpRequest r;
      r.method = std::string(req.method_string());
      r.target = std::string(req.target());
      size_t q = r.target.find('?');
      r.path = Decoded(r.target.substr(0, q));
      // Left encoded for QueryParam: "/a%20b?x=%26" gives path "/a b" and query "x=%26".
      r.query = q == std::string::npos ? std::string() : r.target.substr(q + 1);
      ++owner.requests_;
      HttpReply reply = owner.Dispatch(r);
      res = {};
      res.version(req.version());
      res.result(static_cast<unsigned>(reply.status));
      res.set(bhttp::field::content_type, reply.contentType);
      res.keep_alive(req.keep_alive());
      res.body() = std::move(reply.body);
      res.prepare_payload();
      // The write refers to res until it completes, so res is a member and the handler's shared
      // pointer keeps the session alive.
      bhttp::async_write(stream, res, [self = shared_from_this()](beast::error_code ec, size_t) {
        if (ec) return;
        if (!self->res.keep_alive()) {
          beast::error_code ignored;
          self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
          return;
        }
        self->Read();
      });
    }
  };
};

HttpTestServer::HttpTestServer() : impl_(std::make_unique<Impl>()) {
  // Port 0 lets the system pick a free one, read back below once bound.
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(ep.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(ep);
  impl_->acceptor.listen();
  port_ = impl_->acceptor.local_endpoint().port();
  // Queued before the thread starts, because run() returns at once when it has no work.
  impl_->Accept(*this);
  thread_ = std::thread([this] { impl_->io.run(); });
}

HttpTestServer::~HttpTestServer() {
  // The handlers use this object, so their thread must have ended before the members go.
  impl_->io.stop();
  if (thread_.joinable()) thread_.join();
}

void HttpTestServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard lock(mu_);
  handlers_[path] = std::move(handler);
}

void HttpTestServer::Serve(const std::string& path, std::string body, int status) {
  // The body is copied into each reply, so a path can be fetched repeatedly.
  Handle(path, [body = std::move(body), status](const HttpRequest&) {
    return HttpReply{status, body};
  });
}

void HttpTestServer::SetFallback(Handler handler) {
  std::lock_guard lock(mu_);
  fallback_ = std::move(handler);
}

std::vector<HttpRequest> HttpTestServer::Received() const {
  std::lock_guard lock(mu_);
  return received_;
}

HttpReply HttpTestServer::Dispatch(const HttpRequest& req) {
  // Copied under the lock but called after it is released, so a handler may itself call Handle or
  // Received.
  Handler h;
  {
    std::lock_guard lock(mu_);
    received_.push_back(req);
    auto it = handlers_.find(req.path);
    if (it != handlers_.end())
      h = it->second;
    else
      h = fallback_;
  }
  if (!h) return HttpReply{404, "not found", "text/plain"};
  return h(req);
}

}  // namespace testsupport
