/*
 * Forwards HTTP calls to the one installed client, and supplies host lookup and URL formatting
 * beside it. With no client, requests fail with a fixed message while Pump and the counters
 * quietly do nothing or return 0. The slot and the time-outs are plain shared state without locks,
 * in keeping with main-thread use.
 */
#include "engine/platform/http.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace eng::http {
namespace {

constexpr const char* NoClient = "no HTTP client in this program";

Timeouts gTimeouts;

std::unique_ptr<Client>& Slot() {
  static std::unique_ptr<Client> client;
  return client;
}

}  // namespace

std::unique_ptr<Client> Install(std::unique_ptr<Client> client) {
  // After the swap the parameter holds the old client, so ownership passes to the caller, who may
  // put it back later.
  std::swap(Slot(), client);
  return client;
}

#ifndef __EMSCRIPTEN__
Response Get(const std::string& url, const std::vector<std::string>& headers) {
  if (Client* c = Slot().get()) return c->Get(url, headers, gTimeouts);
  Response r;
  r.error = NoClient;
  return r;
}

void CloseBlockingConnection() {
  if (Client* c = Slot().get()) c->CloseBlockingConnection();
}
#endif

bool GetAsync(const std::string& url, Callback done, std::string& error,
              const std::vector<std::string>& headers) {
  if (Client* c = Slot().get())
    return c->Start(url, nullptr, std::move(done), error, headers, gTimeouts);
  error = NoClient;
  return false;
}

bool PostAsync(const std::string& url, const std::string& body, Callback done, std::string& error,
               const std::vector<std::string>& headers) {
  if (Client* c = Slot().get())
    return c->Start(url, &body, std::move(done), error, headers, gTimeouts);
  error = NoClient;
  return false;
}

void Pump() {
  if (Client* c = Slot().get()) c->Pump();
}

size_t PendingCount() { return Slot() ? Slot()->PendingCount() : 0; }

std::string ResolveFirst(const std::string& host, std::string& error) {
#ifdef __EMSCRIPTEN__
  // The browser resolves the name itself; emscripten's own lookup makes up an address.
  if (host.empty()) error = "no server host";
  return host;
#else
  addrinfo hints{};
  // Either address family will do. Naming the stream type keeps the system from listing the same
  // address once per socket type.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
  if (rc != 0 || !res) {
    error = "cannot resolve host '" + host + "': " + gai_strerror(rc);
    return {};
  }
  // Sized for the longest IPv6 text, which also leaves room for IPv4.
  char text[INET6_ADDRSTRLEN] = {0};
  const void* addr = nullptr;
  if (res->ai_family == AF_INET)
    addr = &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  else if (res->ai_family == AF_INET6)
    addr = &reinterpret_cast<sockaddr_in6*>(res->ai_addr)->sin6_addr;
  int family = res->ai_family;
  std::string out;
  if (addr && inet_ntop(family, addr, text, sizeof text)) out = text;
  // addr points into this list, so the text is made and copied before the list is freed.
  freeaddrinfo(res);
  if (out.empty()) error = "no usable address for host '" + host + "'";
  return out;
#endif
}

std::string UrlHost(const std::string& address) {
  // A colon is taken as the mark of IPv6, so the address must come without a port. One already in
  // brackets is not wrapped again.
  if (address.find(':') != std::string::npos && address.front() != '[') return "[" + address + "]";
  return address;
}

// The values are passed along with each request, so they need setting before the requests they
// should govern.
void SetTimeouts(long connectMs, long totalMs) { gTimeouts = {connectMs, totalMs}; }

long ConnectionsOpened() { return Slot() ? Slot()->ConnectionsOpened() : 0; }

}  // namespace eng::http
