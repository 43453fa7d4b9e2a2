#pragma once
// Where the game server is: the host compiled in (MONOWHEEL_SERVER_HOST), overridden by
// --server-host, --command-port and --file-port.
#include <string>

#ifndef MONOWHEEL_SERVER_HOST
#define MONOWHEEL_SERVER_HOST "localhost"
#endif

struct ServerSettings {
  static inline std::string host = MONOWHEEL_SERVER_HOST;
  // Commands.
  static inline int commandPort = 8888;
  // The per-version file folders.
  static inline int filePort = 80;
  // Settings-store key of the secret the server hands out with "REGISTER"; sent as
  // "Authorization: Bearer <token>" with every command once the game has one.
  static constexpr const char* TokenKey = "SERVER_TOKEN";
};
