// Request limits, keep-alive, time-outs, the pieces behind them, and stopping cleanly.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "server/query.h"
#include "server/store/store_rules.h"
#include "server_harness.h"

namespace {

using namespace srvtest;
using Json = nlohmann::ordered_json;

std::string GetUserTarget() {
  return CommandTarget(Json{
      {"cmd", "GET_USER"},
      {"param", {{"google_id", "g"}}},
      {"uid", 0},
      {"app_ver", 550}}.dump());
}

TEST(RequestLimits, OversizeRequestsAreRefusedAndStoreNothing) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--max-request", "65536"});
  Json level = {{"objects", {{"coin_a", Json::array()}}}};
  for (int i = 0; i < 8000; ++i) level["objects"]["coin_a"].push_back({i % 7 - 3, i});
  std::string target = CommandTarget(Json{
      {"cmd", "UPLOAD_MAP"},
      {"param", {{"map_id", 1}, {"ver", 1}, {"data", level}}},
      {"uid", 0},
      {"app_ver", 550}}.dump());
  ASSERT_GT(target.size(), 65536u);
  RawReply r = Get(server.commandPort(), target);
  EXPECT_EQ(r.status, 414);
  EXPECT_TRUE(Json::parse(r.body)["error"].is_string());
  // A short request line with too many header bytes is a different fault.
  RawReply h =
      SendRaw(server.commandPort(),
              "GET / HTTP/1.1\r\nHost: a\r\nX-Pad: " + std::string(70000, 'x') + "\r\n\r\n");
  EXPECT_EQ(h.status, 431);
  // The same envelope as a form body is bounded by the same limit.
  std::string form = "data=" + target.substr(target.find('=') + 1);
  RawReply big = SendRaw(server.commandPort(), "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: " +
                                                   std::to_string(form.size()) + "\r\n\r\n" + form);
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(CountRows(server.db(), "maps"), 0);
  // The server is still there for the next request.
  EXPECT_EQ(Get(server.commandPort(), GetUserTarget()).status, 200);
}

// Sends each request on one connection and reads each answer before the next.
std::vector<int> OnOneConnection(uint16_t port, int requests, const std::string& target) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::vector<int> statuses;
  for (int i = 0; i < requests; ++i) {
    std::string req = "GET " + target + " HTTP/1.1\r\nHost: a\r\n\r\n";
    if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) break;
    std::string in;
    char buf[4096];
    while (true) {
      auto end = in.find("\r\n\r\n");
      if (end != std::string::npos) {
        auto cl = in.find("Content-Length: ");
        size_t len = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
        if (in.size() >= end + 4 + len) break;
      }
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
    }
    if (in.size() < 12) break;
    statuses.push_back(std::stoi(in.substr(9, 3)));
  }
  ::close(fd);
  return statuses;
}

TEST(RequestLimits, KeepAliveCarriesManyRequests) {
  TempDir dir;
  ServerProcess server(dir.path());
  EXPECT_EQ(OnOneConnection(server.commandPort(), 5, GetUserTarget()), std::vector<int>(5, 200));
}

TEST(RequestLimits, IdleAndSlowConnectionsAreClosed) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--idle-timeout", "1", "--request-timeout", "1"});
  for (const std::string& sent : {std::string(), std::string("GET /?data=")}) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(server.commandPort());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (!sent.empty()) ::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
    // The server hangs up (with at most a 408 answer) long before our 10 s receive limit.
    char buf[512];
    ssize_t n;
    std::string in;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) in.append(buf, static_cast<size_t>(n));
    EXPECT_EQ(n, 0) << "connection still open: '" << sent << "'";
    if (!in.empty()) {
      EXPECT_EQ(in.substr(9, 3), "408");
    }
    ::close(fd);
  }
}

TEST(RequestLimits, StopsCleanlyOnSigtermWithIdleConnectionsOpen) {
  TempDir dir;
  ServerProcess server(dir.path());
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(server.commandPort());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(server.Signal(SIGTERM, 5), 0);
  EXPECT_NE(server.ErrorLog().find("stopped"), std::string::npos);
  ::close(fd);
}

TEST(RequestPieces, DataParameter) {
  EXPECT_EQ(srv::DataParameter("data=%7B%22a%22:1%7D").value_or("?"), "{\"a\":1}");
  // The game does not escape '&' or '+' inside the envelope.
  EXPECT_EQ(srv::DataParameter("data={\"n\":\"a&b\",\"x\":1e+5}").value_or("?"),
            "{\"n\":\"a&b\",\"x\":1e+5}");
  EXPECT_EQ(srv::DataParameter("v=1&data=%5B%5D").value_or("?"), "[]");
  EXPECT_FALSE(srv::DataParameter("x=1"));
  EXPECT_FALSE(srv::DataParameter("data=%G1"));
  EXPECT_FALSE(srv::DataParameter("data=%4"));
}

TEST(RequestPieces, RateBucketRefillsOverTime) {
  namespace rules = srv::rules;
  const srv::RateRule rule{2, 1};  // two at once, then one a second
  // A bucket taken empty at t0 (as two takes leave it).
  const double t0 = 1000;
  EXPECT_EQ(rules::Refilled(0, t0, t0, rule), 0);
  EXPECT_EQ(rules::Refused(rules::Refilled(0, t0, t0, rule), rule).retryAfterSeconds, 1);
  EXPECT_LT(rules::Refilled(0, t0, t0 + 0.5, rule), 1.0);
  EXPECT_GE(rules::Refilled(0, t0, t0 + 1.6, rule), 1.0);
  // A long pause refills to the burst, not beyond; a clock that went back adds nothing.
  EXPECT_EQ(rules::Refilled(0, t0, t0 + 3600, rule), 2);
  EXPECT_EQ(rules::Refilled(0.5, t0, t0 - 60, rule), 0.5);
  // The wait is until a whole token is there again, at least a second.
  EXPECT_EQ(rules::Refused(0.25, srv::RateRule{5, 0.1}).retryAfterSeconds, 8);
  EXPECT_EQ(rules::Refused(0.99, rule).retryAfterSeconds, 1);
}

}  // namespace
