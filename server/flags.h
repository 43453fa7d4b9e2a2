#pragma once
// The command line of monowheel-server: serving flags and the publish sub-command.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/upload_limits.h"

namespace srv {

struct ServerFlags {
  std::string db;       // empty: server.db in the data folder
  std::string content;  // empty: content/ in the data folder
  std::string bind = "127.0.0.1";
  uint16_t commandPort = 8888;
  uint16_t filePort = 80;                    // the game fetches files from the default HTTP port
  size_t maxRequest = 8 * 1024 * 1024;       // the request line of an UPLOAD_MAP
  size_t maxConnections = 10000;             // open at once, both ports together
  size_t requestMemory = 256 * 1024 * 1024;  // held by all unfinished requests together
  // Worker threads; 0 until parsed: 4 on SQLite, 16 on PostgreSQL, where each waits on the
  // database through its commits.
  int threads = 0;
  int idleSeconds = 15;     // keep-alive connection waiting for its next request
  int requestSeconds = 30;  // reading one request, or writing its answer
  int rateBurst = 20;       // REGISTER and UPLOAD_MAP per client address
  double ratePerMinute = 30;
  UploadLimits uploads;
  std::string web;                        // empty: the file port serves no page
  std::vector<std::string> allowOrigins;  // pages that may call both ports
  // Load balancers whose X-Forwarded-For names the client (ADDR or ADDR/BITS).
  std::vector<std::string> trustedProxies;
  bool help = false;
};

struct PublishFlags {
  std::string db;       // a postgresql:// URL: publish into that store instead of a folder
  std::string content;  // empty with --db
  std::string version;
  std::string from;
  bool help = false;
};

template <class T>
struct Parsed {
  std::optional<T> flags;  // none on error
  std::string error;
};

Parsed<ServerFlags> ParseServerFlags(const std::vector<std::string>& args);
Parsed<PublishFlags> ParsePublishFlags(const std::vector<std::string>& args);
std::string ServerUsage();

// $XDG_DATA_HOME/monowheel-server, or ~/.local/share/monowheel-server.
std::string DefaultDataFolder();

}  // namespace srv
