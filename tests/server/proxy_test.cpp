// Which client a request counts as behind load balancers: X-Forwarded-For is believed only
// from a configured proxy, read from the right, past the proxies' own entries.
#include <gtest/gtest.h>

#include <boost/asio/ip/address.hpp>
#include <nlohmann/json.hpp>

#include "server/flags.h"
#include "server/http_front.h"
#include "server_harness.h"

namespace {

using namespace srvtest;
using Json = nlohmann::ordered_json;
namespace ip = boost::asio::ip;

TEST(TrustedProxies, NetworksParseAsAddressesOrPrefixesAndNothingLoose) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (Case c :
       {Case{"127.0.0.1", true}, Case{"10.0.0.0/8", true}, Case{"192.168.4.0/22", true},
        Case{"0.0.0.0/0", true}, Case{"::1", true}, Case{"2001:db8::/32", true}, Case{"::/0", true},
        Case{"::ffff:10.0.0.0/104", true}, Case{"", false}, Case{"10.0.0.0/33", false},
        Case{"::/129", false}, Case{"10.0.0.1/8", false}, Case{"10.0.0.0/", false},
        Case{"10.0.0.0/-1", false}, Case{"10.0.0.0/8x", false}, Case{"10.0.0.0/ 8", false},
        Case{"10.0.0.256", false}, Case{"proxy.example", false}, Case{"1.2.3.4:80", false}}) {
    EXPECT_EQ(srv::ParseNetwork(c.text).has_value(), c.ok) << c.text;
    // The flag takes what the rule takes, repeatedly, and refuses the rest at start.
    auto parsed = srv::ParseServerFlags({"--trusted-proxy", "::1", "--trusted-proxy", c.text});
    EXPECT_EQ(parsed.flags.has_value(), c.ok) << c.text << " " << parsed.error;
    if (parsed.flags) {
      // The flag keeps the texts as typed and in the order given, with nothing normalised.
      EXPECT_EQ(parsed.flags->trustedProxies, (std::vector<std::string>{"::1", c.text}));
    }
  }
  // One bad entry makes the whole construction throw, even next to a good one.
  EXPECT_THROW(srv::TrustedProxies({"10.0.0.0/8", "nonsense"}), std::invalid_argument);
}

TEST(TrustedProxies, MembershipFollowsThePrefixBitsAndMappedAddressesAreIpv4) {
  srv::TrustedProxies proxies({"192.168.4.0/22", "2001:db8::/33", "127.0.0.1"});
  struct Case {
    const char* address;
    bool in;
  };
  for (Case c :
       {Case{"192.168.4.0", true}, Case{"192.168.7.255", true}, Case{"192.168.3.255", false},
        Case{"192.168.8.0", false}, Case{"::ffff:192.168.5.1", true},
        Case{"::ffff:192.168.8.1", false}, Case{"2001:db8:7fff::1", true},
        Case{"2001:db8:8000::1", false}, Case{"127.0.0.1", true}, Case{"127.0.0.2", false},
        Case{"::ffff:127.0.0.1", true}, Case{"::1", false}, Case{"::7f00:1", false}}) {
    EXPECT_EQ(proxies.Contains(ip::make_address(c.address)), c.in) << c.address;
  }
  // With no networks given nobody is trusted, not even loopback.
  EXPECT_FALSE(srv::TrustedProxies().Contains(ip::make_address("127.0.0.1")));
}

// The walk starts at the right end of the last field and passes over trusted addresses until one
// is not trusted. If it meets text that is no plain address, or runs out of entries, the answer
// falls back to the peer.
TEST(TrustedProxies, TheClientIsTheRightmostEntryThatIsNoTrustedProxy) {
  srv::TrustedProxies proxies({"127.0.0.1", "10.0.0.0/8", "2001:db8::/32"});
  struct Case {
    const char* what;
    const char* peer;
    // One element for each X-Forwarded-For field, in the order received. The views point at string
    // literals, so they stay valid for the whole test.
    std::vector<std::string_view> forwardedFor;
    const char* client;
  };
  const Case cases[] = {
      {"an untrusted peer's header is ignored", "203.0.113.9", {"198.51.100.7"}, "203.0.113.9"},
      {"no header", "127.0.0.1", {}, "127.0.0.1"},
      {"one entry", "127.0.0.1", {"198.51.100.7"}, "198.51.100.7"},
      {"spaces and tabs trimmed", "127.0.0.1", {" \t198.51.100.7 \t"}, "198.51.100.7"},
      {"spoofed left entries", "127.0.0.1", {"6.6.6.6, 1.1.1.1,198.51.100.7"}, "198.51.100.7"},
      {"a chain of trusted proxies",
       "127.0.0.1",
       {"6.6.6.6, 198.51.100.7, 10.1.2.3, 10.0.0.9"},
       "198.51.100.7"},
      {"fields taken in order", "127.0.0.1", {"6.6.6.6, 198.51.100.7", "10.0.0.2"}, "198.51.100.7"},
      {"a later field wins",
       "127.0.0.1",
       {"198.51.100.7", "198.51.100.8, 10.0.0.2"},
       "198.51.100.8"},
      {"only trusted entries", "127.0.0.1", {"10.0.0.1, 10.0.0.2"}, "127.0.0.1"},
      {"empty list elements skipped", "127.0.0.1", {"198.51.100.7, ,", ""}, "198.51.100.7"},
      {"an empty header", "127.0.0.1", {""}, "127.0.0.1"},
      {"garbage on the right", "127.0.0.1", {"198.51.100.7, garbage"}, "127.0.0.1"},
      {"garbage past a trusted entry",
       "127.0.0.1",
       {"198.51.100.7, unknown, 10.0.0.3"},
       "127.0.0.1"},
      {"garbage further left is not reached",
       "127.0.0.1",
       {"<script>, 198.51.100.7"},
       "198.51.100.7"},
      {"an entry with a port", "127.0.0.1", {"198.51.100.7:5555"}, "127.0.0.1"},
      {"a bracketed IPv6 entry", "127.0.0.1", {"[2001:db9::5]"}, "127.0.0.1"},
      {"a network is no address", "127.0.0.1", {"198.51.100.0/24"}, "127.0.0.1"},
      {"an IPv6 client", "127.0.0.1", {"2001:db9::5"}, "2001:db9::5"},
      {"IPv6 proxies", "2001:db8::1", {"6.6.6.6, 2001:db9::5, 2001:db8:ffff::1"}, "2001:db9::5"},
      {"a mapped peer is its IPv4 address", "::ffff:127.0.0.1", {"198.51.100.7"}, "198.51.100.7"},
      {"an untrusted mapped peer", "::ffff:203.0.113.9", {"198.51.100.7"}, "203.0.113.9"},
      {"a mapped entry is matched and named as IPv4",
       "127.0.0.1",
       {"::ffff:198.51.100.7, ::ffff:10.9.9.9"},
       "198.51.100.7"},
  };
  for (const Case& c : cases) {
    // The client comes back as text, so this also checks its spelling: a mapped address must
    // appear in dotted IPv4 form.
    EXPECT_EQ(proxies.ClientOf(ip::make_address(c.peer), c.forwardedFor), c.client) << c.what;
  }
}

// Each i gives another google_id, so no request in a test repeats an earlier registration.
std::string RegisterTarget(int i) {
  return CommandTarget(Json{
      {"cmd", "REGISTER"},
      {"param", {{"name", "n"}, {"google_id", "g" + std::to_string(i)}}},
      {"uid", 0},
      {"app_ver", 550}}.dump());
}

// The request is written out by hand because Get has no way to add an X-Forwarded-For header.
int RegisterFrom(const ServerProcess& server, int i, const std::string& forwardedFor) {
  return SendRaw(server.commandPort(), "GET " + RegisterTarget(i) +
                                           " HTTP/1.1\r\nHost: a\r\nX-Forwarded-For: " +
                                           forwardedFor + "\r\nConnection: close\r\n\r\n")
      .status;
}

TEST(TrustedProxies, TheServerCountsAndLogsTheForwardedClientOnlyFromItsProxies) {
  // Two requests at once, then one more a minute: a third from the same client is refused unless
  // about 60 seconds have passed since the burst.
  const std::vector<std::string> limit = {"--rate-burst", "2", "--rate-per-minute", "1"};
  {
    // Each block has its own folder and server, so the counts of one do not reach the other.
    TempDir dir;
    std::vector<std::string> flags = limit;
    flags.insert(flags.end(), {"--trusted-proxy", "127.0.0.1"});
    ServerProcess server(dir.path(), flags);
    EXPECT_EQ(RegisterFrom(server, 0, "198.51.100.1"), 200);
    EXPECT_EQ(RegisterFrom(server, 1, "198.51.100.1"), 200);
    EXPECT_EQ(RegisterFrom(server, 2, "198.51.100.1"), 429);
    // A client making up a left entry gains nothing.
    EXPECT_EQ(RegisterFrom(server, 3, "6.6.6.6, 198.51.100.1"), 429);
    // Another client behind the same proxy has its own allowance.
    EXPECT_EQ(RegisterFrom(server, 4, "198.51.100.2"), 200);
    // The log is polled until it has a line for each of the five requests, since a reply can
    // arrive before its line is written.
    std::string log = server.AccessLogOf(5);
    EXPECT_NE(log.find(" 198.51.100.1 command REGISTER 429 "), std::string::npos) << log;
    EXPECT_NE(log.find(" 198.51.100.2 command REGISTER 200 "), std::string::npos) << log;
    EXPECT_EQ(log.find("6.6.6.6"), std::string::npos) << log;
    // The spaces on both sides make the pattern match a whole field of the line.
    EXPECT_EQ(log.find(" 127.0.0.1 "), std::string::npos) << log;
  }
  {
    TempDir dir;
    ServerProcess server(dir.path(), limit);
    EXPECT_EQ(RegisterFrom(server, 0, "198.51.100.1"), 200);
    EXPECT_EQ(RegisterFrom(server, 1, "198.51.100.2"), 200);
    EXPECT_EQ(RegisterFrom(server, 2, "198.51.100.3"), 429);
    std::string log = server.AccessLogOf(3);
    EXPECT_NE(log.find(" 127.0.0.1 command REGISTER 429 "), std::string::npos) << log;
    EXPECT_EQ(log.find("198.51.100."), std::string::npos) << log;
  }
}

}  // namespace
