#pragma once
// Plain HTTP GET and POST, main thread only: asynchronous downloads whose callbacks run from
// Pump (HttpSystem calls it once per frame), and natively a blocking download too (the
// browser's build has none: nothing may hold its page). The transport is a
// Client the program installs (libcurl's, engine/platform/http); until then every request
// fails at once and says so. Defaults: connect time-out 3 s, whole request 10 s, so a game
// without a network never hangs.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng::http {

struct Response {
  bool ok = false;  // the transfer completed with a status below 400
  long status = 0;  // HTTP status, 0 when no answer came
  std::string body;
  std::string error;  // what failed, when !ok
  // The answer's header fields by lower-case name (the last one of a name given twice).
  std::map<std::string, std::string> headers;
};

using Callback = std::function<void(const Response&)>;

struct Timeouts {
  long connectMs = 3000;
  long totalMs = 10000;
};

// A transport. Start gets the body of a POST, or null for a GET; it returns false (and
// `error`) when the request could not be started, and then never calls `done`.
class Client {
public:
  virtual ~Client() = default;
#ifndef __EMSCRIPTEN__
  virtual Response Get(const std::string& url, const std::vector<std::string>& headers,
                       const Timeouts& timeouts) = 0;
  virtual void CloseBlockingConnection() = 0;
#endif
  virtual bool Start(const std::string& url, const std::string* postBody, Callback done,
                     std::string& error, const std::vector<std::string>& headers,
                     const Timeouts& timeouts) = 0;
  virtual void Pump() = 0;
  virtual size_t PendingCount() const = 0;
  virtual long ConnectionsOpened() const = 0;
};

// Installs the transport (null: none) and hands back the one it replaces.
std::unique_ptr<Client> Install(std::unique_ptr<Client> client);

#ifndef __EMSCRIPTEN__
// `headers` are extra request lines such as "If-None-Match: x".
Response Get(const std::string& url, const std::vector<std::string>& headers = {});
// Closes the blocking requests' kept-alive connection (a fresh process has none).
void CloseBlockingConnection();
#endif
// Starts the download; false (and `error`) when it could not be started, and then `done`
// is never called. `headers` are extra request lines such as "Authorization: Bearer x".
bool GetAsync(const std::string& url, Callback done, std::string& error,
              const std::vector<std::string>& headers = {});
// The same as a POST of `body` (a request line has a size limit, a body not).
bool PostAsync(const std::string& url, const std::string& body, Callback done, std::string& error,
               const std::vector<std::string>& headers = {});
// Advances the asynchronous downloads and runs the callbacks of the finished ones.
void Pump();
size_t PendingCount();

// The first address of `host` in text form, looked up now (blocking); empty and `error`
// set when the lookup fails. In the browser the host itself: the browser looks it up.
std::string ResolveFirst(const std::string& host, std::string& error);
// The address as it goes into a URL: IPv6 in brackets.
std::string UrlHost(const std::string& address);

void SetTimeouts(long connectMs, long totalMs);
// New TCP connections opened by this process's requests so far.
long ConnectionsOpened();

}  // namespace eng::http
