#pragma once
// Where the web build's page was loaded from. A page served by the game server's file port
// (monowheel-server --web) reaches that server under the same name; the name compiled in,
// "localhost" say, would be the phone itself.
#include <optional>
#include <string>

namespace eng::http {

struct PageAddress {
  std::string host;  // as the browser names it, an IPv6 address without brackets
  int port = 0;      // the scheme's default when the address names none
};

// The page's address in the browser; none natively.
std::optional<PageAddress> LoadedFrom();

}  // namespace eng::http
