#pragma once
// Plain HTTP GET on libcurl, main thread only: a blocking download, and asynchronous
// downloads that HttpSystem drives once per frame, their callbacks run from that frame
// step. No threads of our own. Connect time-out 3 s, whole request 10 s, so a game
// without a network never hangs. Blocking requests share one handle, so consecutive
// requests to one server reuse its connection (keep-alive).
#include <functional>
#include <string>
#include <vector>

namespace eng::http {

struct Response {
  bool ok = false;  // the transfer completed with a status below 400
  long status = 0;  // HTTP status, 0 when no answer came
  std::string body;
  std::string error;  // what failed, when !ok
};

Response Get(const std::string& url);

using Callback = std::function<void(const Response&)>;
// Starts the download; false (and `error`) when it could not be started, and then `done`
// is never called. `headers` are extra request lines such as "Authorization: Bearer x".
bool GetAsync(const std::string& url, Callback done, std::string& error,
              const std::vector<std::string>& headers = {});
// The same as a POST of `body` (a request line has a size limit in libcurl, a body not).
bool PostAsync(const std::string& url, const std::string& body, Callback done, std::string& error,
               const std::vector<std::string>& headers = {});
// Advances the asynchronous downloads and runs the callbacks of the finished ones.
void Pump();
size_t PendingCount();

// The first address of `host` in text form, looked up now (blocking); empty and `error`
// set when the lookup fails.
std::string ResolveFirst(const std::string& host, std::string& error);
// The address as it goes into a URL: IPv6 in brackets.
std::string UrlHost(const std::string& address);

// Time-outs in milliseconds (defaults 3000 and 10000).
void SetTimeouts(long connectMs, long totalMs);
// Closes the blocking requests' kept-alive connection (a fresh process has none).
void CloseBlockingConnection();
// New TCP connections opened by this process's requests so far.
long ConnectionsOpened();

}  // namespace eng::http
