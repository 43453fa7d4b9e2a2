// The HTTP client against a loopback server: blocking and per-frame downloads, errors,
// time-outs and connection reuse.
#include "engine/platform/http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/http_test_server.h"

using testsupport::HttpReply;
using testsupport::HttpRequest;
using testsupport::HttpTestServer;

namespace {

// The port differs from server to server, so it is asked for each time. The address is in digits
// and needs no name lookup.
std::string Url(const HttpTestServer& s, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(s.port()) + path;
}

// Pumps until the callbacks have run (or a few seconds passed).
void PumpUntil(const std::function<bool()>& done) {
  // Gives up silently after the limit, so a caller must check afterwards that its callbacks did
  // run. The steady clock keeps changes of the system time out of the wait.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < end) {
    eng::http::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

TEST(Http, BlockingGetsReuseOneConnection) {
  HttpTestServer server;
  server.Serve("/550/a.json", "{\"a\":1}");
  server.Serve("/550/b.json", "[2]");
  for (int i = 0; i < 5; ++i) {
    auto a = eng::http::Get(Url(server, "/550/a.json"));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.body, "{\"a\":1}");
    EXPECT_EQ(eng::http::Get(Url(server, "/550/b.json")).body, "[2]");
  }
  // Five rounds of two requests make ten, all over the connection the first one opened.
  EXPECT_EQ(server.requests(), 10);
  EXPECT_EQ(server.connections(), 1);
}

TEST(Http, ErrorStatusAndRefusedConnectionAreFailures) {
  HttpTestServer server;
  server.Serve("/missing", "nope", 404);
  auto r = eng::http::Get(Url(server, "/missing"));
  EXPECT_FALSE(r.ok);
  // The server did answer, so its status is kept although the request counts as failed.
  EXPECT_EQ(r.status, 404);
  EXPECT_NE(r.error.find("404"), std::string::npos);

  unsigned short closedPort;
  {
    // Borrows a port from a server that is gone at the end of the scope, which leaves a port with
    // nothing listening on it.
    HttpTestServer gone;
    closedPort = gone.port();
  }
  auto refused = eng::http::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.empty());
}

TEST(Http, WholeRequestTimeOutEndsASlowAnswer) {
  HttpTestServer server;
  server.Handle("/slow", [](const HttpRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return HttpReply{200, "{}"};
  });
  // The first limit is for connecting, the second for the whole request. The answer takes 600 ms,
  // so it is the 200 ms limit that ends the request.
  eng::http::SetTimeouts(3000, 200);
  auto r = eng::http::Get(Url(server, "/slow"));
  // The limits hold for the whole program, so they are put back before the check; later tests
  // would otherwise run with 200 ms.
  eng::http::SetTimeouts(3000, 10000);
  EXPECT_FALSE(r.ok);
}

TEST(Http, AsyncCallbacksRunOnlyFromPump) {
  HttpTestServer server;
  server.Handle("/slow", [](const HttpRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return HttpReply{200, "slow"};
  });
  server.Serve("/fast", "fast");
  std::vector<std::string> got;
  std::string error;
  ASSERT_TRUE(eng::http::GetAsync(
      Url(server, "/slow"), [&](const eng::http::Response& r) { got.push_back(r.body); }, error));
  // Nothing arrives outside Pump.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(got.empty());
  // Asked while the slow request is still running, so two are under way at once.
  ASSERT_TRUE(eng::http::GetAsync(
      Url(server, "/fast"), [&](const eng::http::Response& r) { got.push_back(r.body); }, error));
  PumpUntil([&] { return got.size() == 2; });
  ASSERT_EQ(got.size(), 2u);
  // Which answer comes first depends on timing, so the order is taken out before comparing.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"fast", "slow"}));
  EXPECT_EQ(eng::http::PendingCount(), 0u);
}

TEST(Http, ResolverGivesTextAddressesAndBracketsIpv6) {
  std::string error;
  EXPECT_EQ(eng::http::ResolveFirst("127.0.0.1", error), "127.0.0.1");
  EXPECT_EQ(eng::http::ResolveFirst("::1", error), "::1");
  // Colons in an IPv6 address would be mistaken for the one before the port, so only the form used
  // in a URL gets brackets; the resolver returns the bare address.
  EXPECT_EQ(eng::http::UrlHost("::1"), "[::1]");
  EXPECT_EQ(eng::http::UrlHost("10.0.0.2"), "10.0.0.2");
  // The top-level name "invalid" is reserved and never resolves.
  EXPECT_TRUE(eng::http::ResolveFirst("no-such-host.invalid", error).empty());
  EXPECT_FALSE(error.empty());
}
