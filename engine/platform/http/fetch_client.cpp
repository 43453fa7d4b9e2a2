// The native build globs this folder whole; the file is empty there.
#ifdef __EMSCRIPTEN__

#include "engine/platform/http/fetch_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/platform/http/header_line.h"
#include "engine/platform/http/platform_client.h"

namespace eng::http {
namespace {

class FetchClient;

struct InFlight {
  FetchClient* owner = nullptr;  // null once the client is going away
  emscripten_fetch_t* fetch = nullptr;
  Callback done;
  // Kept until the answer: the fetch reads them when it starts, but never copies the body.
  std::vector<std::string> headerText;
  std::vector<const char*> headerPointers;
  std::string body;
};

// The answer's fields, from the raw "name: value\r\n" head the browser hands over.
std::map<std::string, std::string> ResponseFields(emscripten_fetch_t* fetch) {
  std::map<std::string, std::string> fields;
  size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return fields;
  std::string raw(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
  raw.resize(std::strlen(raw.c_str()));
  size_t pos = 0;
  while (pos < raw.size()) {
    size_t end = raw.find('\n', pos);
    if (end == std::string::npos) end = raw.size();
    AddHeaderLine(std::string_view(raw).substr(pos, end - pos), fields);
    pos = end + 1;
  }
  return fields;
}

// As libcurl's transport reports them: a status of 400 or more is a failure, and no status
// at all means no answer came.
Response MakeResponse(emscripten_fetch_t* fetch) {
  Response r;
  r.status = fetch->status;
  if (fetch->data && fetch->numBytes > 0)
    r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  r.headers = ResponseFields(fetch);
  if (r.status == 0) {
    std::string text = fetch->statusText;
    r.error = "no answer from " + std::string(fetch->url ? fetch->url : "the server") +
              (text.empty() ? std::string() : ": " + text);
  } else if (r.status >= 400) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  return r;
}

class FetchClient : public Client {
public:
  ~FetchClient() override {
    // A close of an unfinished fetch calls its error handler at once: it must find no owner.
    for (auto& [key, flight] : inFlight_) flight->owner = nullptr;
    for (auto& [key, flight] : inFlight_)
      if (flight->fetch) emscripten_fetch_close(flight->fetch);
  }

  bool Start(const std::string& url, const std::string* postBody, Callback done, std::string& error,
             const std::vector<std::string>& headers, const Timeouts& timeouts) override;

  void Pump() override {
    // Taken out first: a callback may start new requests.
    std::deque<std::pair<Callback, Response>> ready;
    ready.swap(finished_);
    for (auto& [done, response] : ready)
      if (done) done(response);
  }

  size_t PendingCount() const override { return inFlight_.size() + finished_.size(); }
  long ConnectionsOpened() const override { return 0; }  // the browser keeps its connections

  // The browser's callback; it may come before emscripten_fetch has returned.
  void Finished(InFlight* flight, emscripten_fetch_t* fetch) {
    auto it = inFlight_.find(flight);
    if (it == inFlight_.end()) return;
    finished_.emplace_back(std::move(it->second->done), MakeResponse(fetch));
    inFlight_.erase(it);
    emscripten_fetch_close(fetch);
  }

private:
  std::map<InFlight*, std::unique_ptr<InFlight>> inFlight_;
  std::deque<std::pair<Callback, Response>> finished_;
};

void OnDone(emscripten_fetch_t* fetch) {
  auto* flight = static_cast<InFlight*>(fetch->userData);
  if (flight && flight->owner) flight->owner->Finished(flight, fetch);
}

bool FetchClient::Start(const std::string& url, const std::string* postBody, Callback done,
                        std::string& error, const std::vector<std::string>& headers,
                        const Timeouts& timeouts) {
  auto flight = std::make_unique<InFlight>();
  flight->owner = this;
  flight->done = std::move(done);
  // "Name: value" lines become the fetch's name, value pairs.
  for (const std::string& line : headers) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
      error = "HTTP request header '" + line + "' is not 'name: value'";
      return false;
    }
    std::string_view value = std::string_view(line).substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    flight->headerText.push_back(line.substr(0, colon));
    flight->headerText.emplace_back(value);
  }
  for (const std::string& text : flight->headerText) flight->headerPointers.push_back(text.c_str());
  flight->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, postBody ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = OnDone;
  attr.onerror = OnDone;
  attr.timeoutMSecs = static_cast<unsigned long>(timeouts.totalMs > 0 ? timeouts.totalMs : 0);
  attr.requestHeaders = flight->headerPointers.data();
  if (postBody) {
    flight->body = *postBody;
    attr.requestData = flight->body.data();
    attr.requestDataSize = flight->body.size();
  }
  InFlight* key = flight.get();
  attr.userData = key;
  inFlight_.emplace(key, std::move(flight));
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    inFlight_.erase(key);
    error = "HTTP request could not be started";
    return false;
  }
  // Still there unless it has already finished.
  if (auto it = inFlight_.find(key); it != inFlight_.end()) it->second->fetch = fetch;
  return true;
}

}  // namespace

std::unique_ptr<Client> CreateFetchClient() { return std::make_unique<FetchClient>(); }
std::unique_ptr<Client> CreatePlatformClient() { return CreateFetchClient(); }

}  // namespace eng::http

#endif  // __EMSCRIPTEN__
