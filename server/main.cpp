// monowheel-server: the game's commands on one port, its per-version files on another.
#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/system/system_error.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "server/command_handlers.h"
#include "server/cors.h"
#include "server/file_serving.h"
#include "server/flags.h"
#include "server/http_front.h"
#include "server/publish.h"
#include "server/store/open_store.h"
#include "server/store/store_pool.h"
#include "server/stored_versions.h"
#include "server/upload_line.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// How long a stop waits for requests in flight before it gives up on them.
constexpr auto DrainLimit = std::chrono::seconds(10);
// File requests are GETs; a body is never needed there.
constexpr size_t FileBodyBytes = 16 * 1024;

// Each connection is a descriptor: the soft limit is raised as far as the cap needs, and a
// cap the hard limit cannot hold is lowered to fit, with a warning.
size_t ConnectionsWithinDescriptors(size_t wanted) {
  constexpr rlim_t Reserve = 256;  // the database, served files, logs
  rlimit lim{};
  // If the limit cannot be read, the cap is taken as asked.
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return wanted;
  rlim_t need = static_cast<rlim_t>(wanted) + Reserve;
  if (lim.rlim_cur < need) {
    // The soft limit goes up to the need but not past the hard limit. With 10000 connections
    // wanted the need is 10256; a hard limit of 4096 leaves the soft limit at 4096.
    lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? need : std::min(need, lim.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &lim);
    ::getrlimit(RLIMIT_NOFILE, &lim);
  }
  // Neither call above has its result checked: this tests the limit as read back, so a raise that
  // was refused shows up here as too few descriptors.
  if (lim.rlim_cur >= need) return wanted;
  // The reserve comes off what is left: 4096 descriptors give 3840 connections. At 512 or fewer
  // the subtraction would leave little, or wrap around below 256 as the type is unsigned, so a
  // fixed 16 is used.
  size_t fits = lim.rlim_cur > 2 * Reserve ? static_cast<size_t>(lim.rlim_cur - Reserve) : 16;
  std::fprintf(stderr,
               "monowheel-server> only %zu descriptors may be open: at most %zu connections\n",
               static_cast<size_t>(lim.rlim_cur), fits);
  return fits;
}

// Returns the process exit code: 2 for flags that do not parse, 1 for a package that was not
// published, 0 for success or help. Usage goes to stderr after a mistake and to stdout when asked
// for.
int RunPublish(const std::vector<std::string>& args) {
  auto parsed = srv::ParsePublishFlags(args);
  if (!parsed.flags) {
    std::cerr << "monowheel-server publish: " << parsed.error << "\n\n" << srv::ServerUsage();
    return 2;
  }
  if (parsed.flags->help) {
    std::cout << srv::ServerUsage();
    return 0;
  }
  auto result = srv::Publish(*parsed.flags);
  (result.ok ? std::cout : std::cerr) << "monowheel-server> " << result.message << "\n";
  return result.ok ? 0 : 1;
}

// Sets up the server in order (address, content folder, database, handlers, ports, signals), then
// stays in front.Run() until it returns. A bad address gives exit code 2, any other failure
// reported here 1. The handlers given to the front capture commands, files and cors by reference,
// so those locals must stay declared before it and be destroyed after it.
int Serve(const srv::ServerFlags& flags) {
  asio::ip::address bind;
  try {
    bind = asio::ip::make_address(flags.bind);
  } catch (const std::exception&) {
    std::fprintf(stderr, "monowheel-server> --bind %s is not an IP address\n", flags.bind.c_str());
    return 2;
  }
  std::error_code fsError;
  std::filesystem::create_directories(flags.content, fsError);
  // The folder being there decides, so one that existed already is fine; fsError only supplies the
  // reason for the message.
  if (!std::filesystem::is_directory(flags.content)) {
    std::fprintf(stderr, "monowheel-server> content folder %s cannot be made: %s\n",
                 flags.content.c_str(), fsError.message().c_str());
    return 1;
  }
  // Opening once here makes or migrates the schema and reports a bad database before any
  // port opens.
  try {
    // The store returned is dropped at the end of this statement; serving goes through the pool
    // below.
    srv::OpenStore(flags.db);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monowheel-server> %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "monowheel-server> store: %s\n", srv::DescribeDb(flags.db).c_str());

  srv::StorePool storage(flags.db);
  // The rate is handed over per second: 30 a minute becomes 0.5.
  srv::CommandHandlers commands(storage, {double(flags.rateBurst), flags.ratePerMinute / 60.0},
                                flags.uploads);
  // An empty --web is allowed. A path that was given must already be a folder, as it is not
  // created here the way the content folder is.
  if (!flags.web.empty() && !std::filesystem::is_directory(flags.web)) {
    std::fprintf(stderr, "monowheel-server> --web %s is not a folder\n", flags.web.c_str());
    return 1;
  }
  // A shared store's published versions come first; the folder serves the rest.
  std::optional<srv::StoredVersions> stored;
  // For a SQLite path stored stays empty and the file server gets a null pointer. The callback
  // asks the pool on each call instead of keeping one store from this thread.
  if (srv::IsPostgresUrl(flags.db))
    stored.emplace([&storage] { return storage.Local().Versions(); });
  srv::FileServer files(flags.content, flags.web, stored ? &*stored : nullptr);
  srv::Cors cors(flags.allowOrigins);
  srv::AccessLog log;

  srv::FrontLimits limits;
  limits.maxRequest = flags.maxRequest;
  // This may be lower than the flag, when the process cannot open enough descriptors.
  limits.maxConnections = ConnectionsWithinDescriptors(flags.maxConnections);
  limits.requestMemory = flags.requestMemory;
  limits.idle = std::chrono::seconds(flags.idleSeconds);
  limits.request = std::chrono::seconds(flags.requestSeconds);
  // The flags checked every network already.
  limits.proxies = srv::TrustedProxies(flags.trustedProxies);
  srv::HttpFront front(flags.threads, limits, log);
  uint16_t commandPort = 0;
  uint16_t filePort = 0;
  // These two follow the listener being opened, so that the catch below, shared by both, names the
  // right port.
  const char* which = "command";
  uint16_t asked = flags.commandPort;
  try {
    commandPort = front.Listen(
        {bind, flags.commandPort}, "command",
        [&](const srv::RequestView& r) {
          return cors.Answer(r, [&](const srv::RequestView& q) { return commands.Handle(q); });
        },
        {flags.maxRequest, &srv::StartsAsUpload});
    // Must change before the second Listen, or its failure would be reported as the command
    // port's.
    which = "file";
    asked = flags.filePort;
    filePort = front.Listen({bind, flags.filePort}, "file",
                            [&](const srv::RequestView& r) {
                              return cors.Answer(
                                  r, [&](const srv::RequestView& q) { return files.Handle(q); });
                            },
                            {FileBodyBytes, nullptr});
  } catch (const boost::system::system_error& e) {
    std::fprintf(stderr, "monowheel-server> cannot listen on %s port %s:%u: %s\n", which,
                 flags.bind.c_str(), asked, e.code().message().c_str());
    if (asked < 1024)
      std::fprintf(stderr,
                   "monowheel-server> ports below 1024 need root or CAP_NET_BIND_SERVICE; "
                   "try --file-port 8080\n");
    return 1;
  }
  std::fprintf(stderr, "monowheel-server> listening: commands on %s:%u, files on %s:%u\n",
               flags.bind.c_str(), commandPort, flags.bind.c_str(), filePort);
  std::fflush(stderr);

  // The wait is armed before Run so that a signal during startup of the loop is not missed. It is
  // armed once: the first signal begins the stop, and later ones do not end the process while this
  // set exists.
  asio::signal_set signals(front.MainContext(), SIGINT, SIGTERM);
  signals.async_wait([&](boost::system::error_code ec, int sig) {
    // An error means the wait was cancelled, not that a signal came.
    if (ec) return;
    std::fprintf(stderr, "monowheel-server> signal %d: finishing the requests in flight\n", sig);
    front.Stop(DrainLimit);
  });

  front.Run();
  std::fprintf(stderr, "monowheel-server> stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed log pipe must not end the server; the write just fails.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the first word selects publishing, and it is cut off so that the flag parser sees just
  // what follows it.
  if (!args.empty() && args[0] == "publish") return RunPublish({args.begin() + 1, args.end()});
  auto parsed = srv::ParseServerFlags(args);
  if (!parsed.flags) {
    std::cerr << "monowheel-server: " << parsed.error << "\n\n" << srv::ServerUsage();
    return 2;
  }
  if (parsed.flags->help) {
    std::cout << srv::ServerUsage();
    return 0;
  }
  return Serve(*parsed.flags);
}
