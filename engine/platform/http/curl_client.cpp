/*
 * Implements the HTTP client on libcurl with two separate paths. Get runs on one reused easy
 * handle and blocks until the answer is in. Start gives each request its own handle and a Pending
 * record, adds it to the multi handle and returns; Pump later advances these transfers and
 * delivers the results. Both paths share Configure for the options and Finish for turning
 * libcurl's result into a Response. Asynchronous requests progress only inside Pump, so it has to
 * be called regularly.
 */
#include "engine/platform/http/curl_client.h"

#include <curl/curl.h>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/http/header_line.h"
#include "engine/platform/http/platform_client.h"

namespace eng::http {
namespace {

void GlobalInit() {
  // A static initialiser runs once however many clients are made, so global set-up is not
  // repeated.
  static bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

size_t OnData(char* ptr, size_t size, size_t nmemb, void* user) {
  static_cast<std::string*>(user)->append(ptr, size * nmemb);
  // libcurl treats any count other than the one it passed in as a write error and aborts the
  // transfer.
  return size * nmemb;
}

using Fields = std::map<std::string, std::string>;

// One header line of the answer; a status line starts a new answer (after a 100 Continue).
size_t OnHeader(char* ptr, size_t size, size_t nmemb, void* user) {
  auto& fields = *static_cast<Fields*>(user);
  std::string_view line(ptr, size * nmemb);
  if (line.substr(0, 5) == "HTTP/")
    fields.clear();
  else
    AddHeaderLine(line, fields);
  return size * nmemb;
}

// libcurl keeps the body, fields and errbuf pointers, so all three must stay at the same address
// until the transfer ends. Redirects are not switched on, so a 3xx answer is returned as it is,
// and Finish counts it as ok.
void Configure(CURL* h, const std::string& url, std::string* body, Fields* fields, char* errbuf,
               const Timeouts& timeouts) {
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  // Keeps libcurl from using signals for its time-outs, which could disturb the rest of the
  // process.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, body);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, fields);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  // Emptied so that Finish can tell whether libcurl wrote a detailed message.
  errbuf[0] = '\0';
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// The request's extra lines for CURLOPT_HTTPHEADER; false when libcurl could not take one.
bool MakeHeaderList(const std::vector<std::string>& lines, HeaderList& list) {
  for (const std::string& line : lines) {
    // The append returns the head of the extended list, normally the same pointer the list already
    // holds. It is therefore released before the reset, which would otherwise free the list just
    // extended. On failure the old list is still owned and gets freed as usual.
    curl_slist* more = curl_slist_append(list.get(), line.c_str());
    if (!more) return false;
    list.release();
    list.reset(more);
  }
  return true;
}

// One asynchronous request and everything its transfer points to. It lives on the heap behind a
// unique_ptr, so its buffers keep their addresses when pending_ grows or entries are moved.
struct Pending {
  EasyPtr easy;
  HeaderList headers;  // must outlive the transfer
  std::string body;
  Fields fields;
  char errbuf[CURL_ERROR_SIZE];
  Callback done;
};

class CurlClient : public Client {
public:
  CurlClient() {
    GlobalInit();
    multi_ = curl_multi_init();
  }
  ~CurlClient() override {
    // Easy handles must leave the multi handle before they are cleaned up, and the multi handle
    // goes last. Callbacks of unfinished requests are not run.
    for (auto& p : pending_) curl_multi_remove_handle(multi_, p->easy.get());
    pending_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }

  Response Get(const std::string& url, const std::vector<std::string>& headers,
               const Timeouts& timeouts) override {
    Response r;
    CURL* h = BlockingHandle();
    if (!h) {
      r.error = "HTTP client could not be created";
      return r;
    }
    HeaderList lines;
    if (!MakeHeaderList(headers, lines)) {
      r.error = "HTTP request headers could not be made";
      return r;
    }
    char errbuf[CURL_ERROR_SIZE];
    // Reset drops the previous request's options, including pointers to its dead local buffers,
    // but keeps live connections for reuse.
    curl_easy_reset(h);
    Configure(h, url, &r.body, &r.headers, errbuf, timeouts);
    if (lines) curl_easy_setopt(h, CURLOPT_HTTPHEADER, lines.get());
    CURLcode code = curl_easy_perform(h);
    Finish(h, code, errbuf, r);
    return r;
  }

  bool Start(const std::string& url, const std::string* postBody, Callback done, std::string& error,
             const std::vector<std::string>& headers, const Timeouts& timeouts) override;
  void Pump() override;
  size_t PendingCount() const override { return pending_.size(); }
  // Destroying the handle closes its cached connection; the next Get makes a new handle.
  void CloseBlockingConnection() override { blocking_.reset(); }
  long ConnectionsOpened() const override { return connections_; }

private:
  // The blocking requests' one handle: libcurl keeps its connection cache on it, so the
  // start-up refresh talks to the server over a single connection.
  CURL* BlockingHandle() {
    if (!blocking_) blocking_.reset(curl_easy_init());
    return blocking_.get();
  }

  void Finish(CURL* h, CURLcode code, const char* errbuf, Response& r) {
    long connects = 0;
    // This counts the new connections made by this transfer: 0 when an existing one was reused. It
    // is added before the error checks so that failed requests count too.
    curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
    connections_ += connects;
    // Read even on failure, so a transfer that broke off after the status line still reports its
    // status. With no answer it is 0.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    if (code != CURLE_OK) {
      r.ok = false;
      r.error = errbuf && errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code));
      return;
    }
    // libcurl regards a 404 as a completed transfer, so HTTP errors have to be recognised here.
    // The body received with one stays in the response.
    if (r.status >= 400) {
      r.ok = false;
      r.error = "HTTP status " + std::to_string(r.status);
      return;
    }
    r.ok = true;
  }

  EasyPtr blocking_;
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Pending>> pending_;
  long connections_ = 0;
};

bool CurlClient::Start(const std::string& url, const std::string* postBody, Callback done,
                       std::string& error, const std::vector<std::string>& headers,
                       const Timeouts& timeouts) {
  if (!multi_) {
    error = "HTTP client could not be created";
    return false;
  }
  // Until it is moved into pending_, this local owns the whole request, so each early return below
  // frees it without calling done.
  auto p = std::make_unique<Pending>();
  p->easy.reset(curl_easy_init());
  if (!p->easy) {
    error = "HTTP request could not be created";
    return false;
  }
  p->done = std::move(done);
  Configure(p->easy.get(), url, &p->body, &p->fields, p->errbuf, timeouts);
  std::vector<std::string> lines = headers;
  // A large body would otherwise wait a second for a "100 Continue" first.
  if (postBody) lines.push_back("Expect:");
  if (!MakeHeaderList(lines, p->headers)) {
    error = "HTTP request headers could not be made";
    return false;
  }
  if (p->headers) curl_easy_setopt(p->easy.get(), CURLOPT_HTTPHEADER, p->headers.get());
  if (postBody) {
    // Must follow Configure, which selects GET; the later option wins.
    curl_easy_setopt(p->easy.get(), CURLOPT_POST, 1L);
    // The size goes first because COPYPOSTFIELDS uses it to decide how much to copy. That lets a
    // body contain zero bytes, and the caller's string need not outlive this call.
    curl_easy_setopt(p->easy.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(postBody->size()));
    curl_easy_setopt(p->easy.get(), CURLOPT_COPYPOSTFIELDS, postBody->c_str());
  }
  curl_easy_setopt(p->easy.get(), CURLOPT_PRIVATE, p.get());
  if (CURLMcode mc = curl_multi_add_handle(multi_, p->easy.get()); mc != CURLM_OK) {
    error = curl_multi_strerror(mc);
    return false;
  }
  pending_.push_back(std::move(p));
  return true;
}

void CurlClient::Pump() {
  if (pending_.empty()) return;
  int running = 0;
  // Does what can be done without waiting and returns, so a frame is not held up by the network.
  curl_multi_perform(multi_, &running);
  // Collect first, call afterwards: a callback may start new requests.
  std::vector<std::pair<std::unique_ptr<Pending>, Response>> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* h = msg->easy_handle;
    // The result is copied out now because removing the handle below invalidates msg.
    CURLcode code = msg->data.result;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if ((*it)->easy.get() != h) continue;
      Response r;
      // Must run while the handle is still alive, as it queries the handle for the status and
      // connection count.
      Finish(h, code, (*it)->errbuf, r);
      r.body = std::move((*it)->body);
      r.headers = std::move((*it)->fields);
      curl_multi_remove_handle(multi_, h);
      finished.emplace_back(std::move(*it), std::move(r));
      // The erase invalidates the iterator, so the loop has to stop here; a handle belongs to one
      // entry only.
      pending_.erase(it);
      break;
    }
  }
  // These requests have already left pending_, so PendingCount no longer includes them when a
  // callback asks. A request started by a callback first advances at the next Pump.
  for (auto& [p, r] : finished)
    if (p->done) p->done(r);
}

}  // namespace

std::unique_ptr<Client> CreateCurlClient() { return std::make_unique<CurlClient>(); }
std::unique_ptr<Client> CreatePlatformClient() { return CreateCurlClient(); }

}  // namespace eng::http
