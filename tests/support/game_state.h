#pragma once
// Process-wide game state for tests: put the static holders back to a fresh process, and
// point the game's server client at a loopback test server (or at nothing).
#include <string>

namespace testsupport {

class HttpTestServer;

// ConfDB, Locale, SysCore's flag, GSV's user id and G's flags as at process start.
void ResetGameStatics();

// Points ServerSettings at the server (commands and files on its port) for its lifetime;
// without a server, at a loopback port where nothing listens.
class ScopedServerSettings {
public:
  explicit ScopedServerSettings(const HttpTestServer* server);
  ~ScopedServerSettings();

private:
  std::string host_;
  int commandPort_, filePort_;
};

}  // namespace testsupport
