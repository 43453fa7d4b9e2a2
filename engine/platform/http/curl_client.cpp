#include "engine/platform/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netdb.h>
#include <sys/socket.h>

#include <memory>
#include <vector>

namespace eng::http {
namespace {

long gConnectMs = 3000;
long gTotalMs = 10000;
long gConnections = 0;

void GlobalInit() {
  static bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

size_t OnData(char* ptr, size_t size, size_t nmemb, void* user) {
  static_cast<std::string*>(user)->append(ptr, size * nmemb);
  return size * nmemb;
}

void Configure(CURL* h, const std::string& url, std::string* body, char* errbuf) {
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, gConnectMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, gTotalMs);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, body);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  errbuf[0] = '\0';
}

void Finish(CURL* h, CURLcode code, const char* errbuf, Response& r) {
  long connects = 0;
  curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
  gConnections += connects;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
  if (code != CURLE_OK) {
    r.ok = false;
    r.error = errbuf && errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code));
    return;
  }
  if (r.status >= 400) {
    r.ok = false;
    r.error = "HTTP status " + std::to_string(r.status);
    return;
  }
  r.ok = true;
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;

// The blocking requests' one handle: libcurl keeps its connection cache on it, so the
// start-up refresh talks to the server over a single connection.
EasyPtr& BlockingSlot() {
  static EasyPtr handle;
  return handle;
}

CURL* BlockingHandle() {
  EasyPtr& handle = BlockingSlot();
  if (!handle) {
    GlobalInit();
    handle.reset(curl_easy_init());
  }
  return handle.get();
}

struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Pending {
  EasyPtr easy;
  std::unique_ptr<curl_slist, SlistDeleter> headers;  // must outlive the transfer
  std::string body;
  char errbuf[CURL_ERROR_SIZE];
  Callback done;
};

struct Multi {
  CURLM* m = nullptr;
  std::vector<std::unique_ptr<Pending>> pending;
  Multi() {
    GlobalInit();
    m = curl_multi_init();
  }
  ~Multi() {
    for (auto& p : pending) curl_multi_remove_handle(m, p->easy.get());
    pending.clear();
    curl_multi_cleanup(m);
  }
};

Multi& TheMulti() {
  static Multi multi;
  return multi;
}

}  // namespace

Response Get(const std::string& url) {
  Response r;
  CURL* h = BlockingHandle();
  if (!h) {
    r.error = "HTTP client could not be created";
    return r;
  }
  char errbuf[CURL_ERROR_SIZE];
  curl_easy_reset(h);
  Configure(h, url, &r.body, errbuf);
  CURLcode code = curl_easy_perform(h);
  Finish(h, code, errbuf, r);
  return r;
}

namespace {

bool StartAsync(const std::string& url, const std::string* postBody, Callback done,
                std::string& error, const std::vector<std::string>& headers) {
  Multi& multi = TheMulti();
  if (!multi.m) {
    error = "HTTP client could not be created";
    return false;
  }
  auto p = std::make_unique<Pending>();
  p->easy.reset(curl_easy_init());
  if (!p->easy) {
    error = "HTTP request could not be created";
    return false;
  }
  p->done = std::move(done);
  Configure(p->easy.get(), url, &p->body, p->errbuf);
  std::vector<std::string> lines = headers;
  // A large body would otherwise wait a second for a "100 Continue" first.
  if (postBody) lines.push_back("Expect:");
  for (const std::string& line : lines) {
    curl_slist* more = curl_slist_append(p->headers.get(), line.c_str());
    if (!more) {
      error = "HTTP request headers could not be made";
      return false;
    }
    p->headers.release();
    p->headers.reset(more);
  }
  if (p->headers) curl_easy_setopt(p->easy.get(), CURLOPT_HTTPHEADER, p->headers.get());
  if (postBody) {
    curl_easy_setopt(p->easy.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(p->easy.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(postBody->size()));
    curl_easy_setopt(p->easy.get(), CURLOPT_COPYPOSTFIELDS, postBody->c_str());
  }
  curl_easy_setopt(p->easy.get(), CURLOPT_PRIVATE, p.get());
  if (CURLMcode mc = curl_multi_add_handle(multi.m, p->easy.get()); mc != CURLM_OK) {
    error = curl_multi_strerror(mc);
    return false;
  }
  multi.pending.push_back(std::move(p));
  return true;
}

}  // namespace

bool GetAsync(const std::string& url, Callback done, std::string& error,
              const std::vector<std::string>& headers) {
  return StartAsync(url, nullptr, std::move(done), error, headers);
}

bool PostAsync(const std::string& url, const std::string& body, Callback done, std::string& error,
               const std::vector<std::string>& headers) {
  return StartAsync(url, &body, std::move(done), error, headers);
}

void Pump() {
  Multi& multi = TheMulti();
  if (multi.pending.empty()) return;
  int running = 0;
  curl_multi_perform(multi.m, &running);
  // Collect first, call afterwards: a callback may start new requests.
  std::vector<std::pair<std::unique_ptr<Pending>, Response>> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi.m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* h = msg->easy_handle;
    CURLcode code = msg->data.result;
    for (auto it = multi.pending.begin(); it != multi.pending.end(); ++it) {
      if ((*it)->easy.get() != h) continue;
      Response r;
      Finish(h, code, (*it)->errbuf, r);
      r.body = std::move((*it)->body);
      curl_multi_remove_handle(multi.m, h);
      finished.emplace_back(std::move(*it), std::move(r));
      multi.pending.erase(it);
      break;
    }
  }
  for (auto& [p, r] : finished)
    if (p->done) p->done(r);
}

size_t PendingCount() { return TheMulti().pending.size(); }

std::string ResolveFirst(const std::string& host, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
  if (rc != 0 || !res) {
    error = "cannot resolve host '" + host + "': " + gai_strerror(rc);
    return {};
  }
  char text[INET6_ADDRSTRLEN] = {0};
  const void* addr = nullptr;
  if (res->ai_family == AF_INET)
    addr = &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  else if (res->ai_family == AF_INET6)
    addr = &reinterpret_cast<sockaddr_in6*>(res->ai_addr)->sin6_addr;
  int family = res->ai_family;
  std::string out;
  if (addr && inet_ntop(family, addr, text, sizeof text)) out = text;
  freeaddrinfo(res);
  if (out.empty()) error = "no usable address for host '" + host + "'";
  return out;
}

std::string UrlHost(const std::string& address) {
  if (address.find(':') != std::string::npos && address.front() != '[') return "[" + address + "]";
  return address;
}

void SetTimeouts(long connectMs, long totalMs) {
  gConnectMs = connectMs;
  gTotalMs = totalMs;
}

void CloseBlockingConnection() { BlockingSlot().reset(); }

long ConnectionsOpened() { return gConnections; }

}  // namespace eng::http
