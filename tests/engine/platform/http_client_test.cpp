// The engine's HTTP calls reach the installed transport with the time-outs set; without one
// every request fails at once and says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http.h"

namespace {

// Shared between the test and the client: the client itself is handed over to the engine, so the
// test reads what happened from here. Time-outs and headers are those of the latest request, while
// calls keeps the whole sequence.
struct Seen {
  std::vector<std::string> calls;
  eng::http::Timeouts timeouts;
  std::vector<std::string> headers;
  eng::http::Callback done;
};

// Remembers what it was asked; the test's record outlives it.
class RecordingClient : public eng::http::Client {
public:
  explicit RecordingClient(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}
  eng::http::Response Get(const std::string& url, const std::vector<std::string>& headers,
                          const eng::http::Timeouts& t) override {
    seen_->calls.push_back("get " + url);
    seen_->timeouts = t;
    seen_->headers = headers;
    return {true, 200, "body", "", {}};
  }
  bool Start(const std::string& url, const std::string* postBody, eng::http::Callback done,
             std::string&, const std::vector<std::string>& headers,
             const eng::http::Timeouts& t) override {
    seen_->calls.push_back((postBody ? "post " + *postBody + " " : "start ") + url);
    seen_->timeouts = t;
    seen_->headers = headers;
    // Only stored here and run by Pump, as the interface's users expect of an asynchronous
    // request.
    seen_->done = std::move(done);
    return true;
  }
  void Pump() override {
    seen_->calls.push_back("pump");
    // The exchange empties done before the call, so the callback runs once, and a request it
    // starts itself is not wiped out afterwards.
    if (seen_->done) std::exchange(seen_->done, nullptr)({true, 200, "async", "", {}});
  }
  // One slot is enough for these tests: another Start before a Pump would replace the waiting
  // callback.
  size_t PendingCount() const override { return seen_->done ? 1 : 0; }
  void CloseBlockingConnection() override { seen_->calls.push_back("close"); }
  // Any recognisable number will do; the test checks that it comes through unchanged.
  long ConnectionsOpened() const override { return 7; }

private:
  std::shared_ptr<Seen> seen_;
};

// Puts the program's own transport back afterwards.
class HttpClientTest : public ::testing::Test {
protected:
  // Runs after a failed ASSERT too, so no later test meets the recording client or its time-outs.
  // It relies on Use having been called: otherwise saved_ is null and installing it would leave
  // the program without a transport.
  ~HttpClientTest() override {
    eng::http::Install(std::move(saved_));
    eng::http::SetTimeouts(3000, 10000);
  }
  void Use(std::unique_ptr<eng::http::Client> client) {
    // Install hands back the client it replaces. Once the program's own is saved, a further Use
    // does not overwrite it with a test client.
    auto previous = eng::http::Install(std::move(client));
    if (!saved_) saved_ = std::move(previous);
  }
  std::unique_ptr<eng::http::Client> saved_;
};

}  // namespace

TEST_F(HttpClientTest, CallsReachTheInstalledClientWithTheTimeouts) {
  auto seen = std::make_shared<Seen>();
  Use(std::make_unique<RecordingClient>(seen));
  eng::http::SetTimeouts(1500, 4000);
  EXPECT_EQ(eng::http::Get("http://a/x", {"If-None-Match: \"t\""}).body, "body");
  EXPECT_EQ(seen->headers, std::vector<std::string>{"If-None-Match: \"t\""});
  std::string error, got;
  ASSERT_TRUE(eng::http::PostAsync("http://a/y", "k=v",
                                   [&](const eng::http::Response& r) { got = r.body; }, error,
                                   {"Authorization: Bearer t"}));
  // The post came last, so these are its time-outs: the ones set above reach asynchronous requests
  // as well.
  EXPECT_EQ(seen->timeouts.connectMs, 1500);
  EXPECT_EQ(seen->timeouts.totalMs, 4000);
  EXPECT_EQ(seen->headers, std::vector<std::string>{"Authorization: Bearer t"});
  EXPECT_EQ(eng::http::PendingCount(), 1u);
  EXPECT_TRUE(got.empty());  // only from the pump
  eng::http::Pump();
  EXPECT_EQ(got, "async");
  ASSERT_TRUE(eng::http::GetAsync(
      "http://a/z", [](const eng::http::Response&) {}, error));
  // The request for z is still waiting here, as no Pump follows it. Closing the blocking
  // connection is passed on as a call of its own.
  eng::http::CloseBlockingConnection();
  EXPECT_EQ(eng::http::ConnectionsOpened(), 7);
  // The exact list also shows that nothing is sent twice. PendingCount and ConnectionsOpened leave
  // no entry.
  EXPECT_EQ(seen->calls, (std::vector<std::string>{"get http://a/x", "post k=v http://a/y", "pump",
                                                   "start http://a/z", "close"}));
}

TEST_F(HttpClientTest, WithoutAClientEveryRequestFailsAtOnceAndSaysSo) {
  // Null is a valid argument and means that no client is installed.
  Use(nullptr);
  eng::http::Response r = eng::http::Get("http://a/x");
  EXPECT_FALSE(r.ok);
  // No server answered, so there is no HTTP status to give.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "no HTTP client in this program");
  bool called = false;
  std::string error;
  EXPECT_FALSE(eng::http::GetAsync(
      "http://a/x", [&](const eng::http::Response&) { called = true; }, error));
  EXPECT_EQ(error, "no HTTP client in this program");
  // Cleared so that the message from GetAsync cannot pass for one from PostAsync.
  error.clear();
  EXPECT_FALSE(eng::http::PostAsync(
      "http://a/x", "b", [&](const eng::http::Response&) { called = true; }, error));
  EXPECT_FALSE(error.empty());
  // Pumping without a client is allowed and does nothing. A request that could not start reports
  // through its return value and error alone, so its callback does not run even now.
  eng::http::Pump();
  EXPECT_FALSE(called);
  EXPECT_EQ(eng::http::PendingCount(), 0u);
}
