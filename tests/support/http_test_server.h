#pragma once
// A tiny HTTP/1.1 server on loopback for tests: per-path handlers, keep-alive, and counters
// of the connections and requests it saw. It runs on its own thread; handlers run there.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query, still percent-encoded
  std::string path;    // target before '?', decoded
  std::string query;   // target after '?', still encoded
  // Decoded value of one query parameter ("data"), empty when absent.
  std::string QueryParam(const std::string& name) const;
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

class HttpTestServer {
public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  // Listens on 127.0.0.1 at a free port.
  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Exact decoded path ("/550/file_list.json"); the newest handler for a path wins.
  void Handle(const std::string& path, Handler handler);
  // Serves a fixed body at a path.
  void Serve(const std::string& path, std::string body, int status = 200);
  // For paths without a handler (default: 404).
  void SetFallback(Handler handler);

  unsigned short port() const { return port_; }
  int connections() const { return connections_.load(); }
  int requests() const { return requests_.load(); }
  std::vector<HttpRequest> Received() const;

  struct Impl;

private:
  friend struct Impl;
  HttpReply Dispatch(const HttpRequest& req);

  std::unique_ptr<Impl> impl_;
  unsigned short port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<int> requests_{0};
  mutable std::mutex mu_;
  std::map<std::string, Handler> handlers_;
  Handler fallback_;
  std::vector<HttpRequest> received_;
  std::thread thread_;
};

}  // namespace testsupport
