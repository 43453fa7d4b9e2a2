/*
 * Turns the command line of the server and of its publish sub-command into plain flag structs, or
 * into an error text with no flags at all. Each parse function builds a table from option name to
 * a small setter that holds a reference into a local struct, lets the shared walker run the
 * arguments through it, and only then fills in defaults that depend on other flags. Range and
 * format checks sit in the setters, while rules that span several flags wait until the walk is
 * over, because options may come in any order.
 */
#include "server/flags.h"

#include <cstdlib>
#include <map>

#include "engine/core/command_line.h"
#include "server/http_front.h"
#include "server/store/open_store.h"

namespace srv {
namespace {

using eng::cli::ParseNumber;
using eng::cli::Text;
using eng::cli::ValueFn;

// Every command takes --help and -h.
std::string Walk(const std::vector<std::string>& args, const std::map<std::string, ValueFn>& valued,
                 bool& help) {
  // Both spellings share one bool, which the caller gets back inside its flags.
  return eng::cli::Walk(args, valued, {{"--help", &help}, {"-h", &help}});
}

// Adds no range check to ParseNumber, unlike Positive, because 0 is a valid port here: it asks for
// a free one.
ValueFn Port(uint16_t& out) {
  return [&out](const std::string& v) { return ParseNumber(v, out); };
}

// Like Ranged, it writes the field before testing it, so a refused number can already stand there.
// That does no harm as long as the caller drops the whole struct on an error.
ValueFn Positive(int64_t& out) {
  return [&out](const std::string& v) { return ParseNumber(v, out) && out > 0; };
}

// Both ends are inclusive: Ranged(f.threads, 1, 256) takes 1 and 256 but refuses 0 and 257.
ValueFn Ranged(int& out, int lo, int hi) {
  return [&out, lo, hi](const std::string& v) {
    return ParseNumber(v, out) && out >= lo && out <= hi;
  };
}

// "scheme://host[:port]" as a browser sends it in Origin: no path, no trailing slash.
ValueFn Origin(std::vector<std::string>& out) {
  return [&out](const std::string& v) {
    size_t start = v.rfind("http://", 0) == 0 ? 7 : v.rfind("https://", 0) == 0 ? 8 : 0;
    if (start == 0 || v.size() == start || v.find_first_of("/?# ", start) != std::string::npos)
      return false;
    // Appending is what makes the option repeatable; duplicates are kept.
    out.push_back(v);
    return true;
  };
}

// Only checks the text and stores it unparsed. TrustedProxies parses it again and throws on a bad
// entry, so using the same ParseNetwork here turns that exception into a command line error.
ValueFn Proxy(std::vector<std::string>& out) {
  return [&out](const std::string& v) {
    if (!ParseNetwork(v)) return false;
    out.push_back(v);
    return true;
  };
}

}  // namespace

// The defaults in this text are written by hand, not taken from ServerFlags or the parse
// functions, so a changed default or a new option has to be edited here as well.
std::string ServerUsage() {
  return "Usage: monowheel-server [options]\n"
         "       monowheel-server publish --content DIR --version V --from FOLDER\n"
         "       monowheel-server publish --db URL --version V --from FOLDER\n"
         "\n"
         "Serving:\n"
         "  --db PATH|URL          SQLite database (default <data folder>/server.db), or a\n"
         "                         postgresql://USER@HOST:PORT/DB that several servers share\n"
         "  --content DIR          per-version file folders (default <data folder>/content)\n"
         "  --bind ADDR            address to listen on (default 127.0.0.1)\n"
         "  --command-port N       port of the commands (default 8888; 0 picks a free one)\n"
         "  --file-port N          port of the files (default 80; 0 picks a free one)\n"
         "  --max-request BYTES    longest request head of an UPLOAD_MAP, the query included,\n"
         "                         and longest command body (default 8 MiB; others: 32 KiB)\n"
         "  --max-connections N    connections open at once (default 10000; past it: 503)\n"
         "  --max-request-memory BYTES  what unfinished requests may hold together\n"
         "                         (default 256 MiB; past it a large request gets 503)\n"
         "  --threads N            worker threads (default 4; 16 on PostgreSQL, whose workers\n"
         "                         wait on the database)\n"
         "  --idle-timeout S       seconds a kept-alive connection may wait (default 15)\n"
         "  --request-timeout S    seconds to read one request or write its answer (default 30)\n"
         "  --rate-burst N         REGISTER and UPLOAD_MAP requests an address may make at once\n"
         "                         (default 20)\n"
         "  --rate-per-minute N    how fast that allowance refills (default 30)\n"
         "  --max-level-bytes BYTES  largest level an UPLOAD_MAP may store (default 3219456)\n"
         "  --address-upload-bytes BYTES  level bytes one address may store an hour\n"
         "                         (default 64 MiB)\n"
         "  --player-upload-bytes BYTES   level bytes one player may store an hour\n"
         "                         (default 32 MiB)\n"
         "  --max-stored-maps N    levels stored in all (default 1000000)\n"
         "  --max-stored-map-bytes BYTES  bytes of all stored levels (default 4 GiB)\n"
         "  --web DIR              also serve the web build in DIR on the file port, / being\n"
         "                         its index.html\n"
         "  --allow-origin ORIGIN  a page origin (scheme://host[:port]) that may call both ports\n"
         "                         from the browser; repeatable (default: none)\n"
         "  --trusted-proxy ADDR   a load balancer (an address, or a network as ADDR/BITS) whose\n"
         "                         X-Forwarded-For names the client that the rate limits, the\n"
         "                         upload quotas and the access log count; repeatable (default:\n"
         "                         none, the header is ignored)\n"
         "  --help                 this text\n"
         "\n"
         "Publishing copies FOLDER/file_list.json and the files it names into DIR/V, swapping\n"
         "the new folder in whole, so a player never fetches half a version. With --db URL (a\n"
         "postgresql:// URL) they go into that database in one transaction instead, and every\n"
         "server on it serves the new version from its next request; versions not published\n"
         "there are served from each server's --content folder. A server on SQLite serves only\n"
         "its --content folder.\n"
         "\n"
         "The data folder is $XDG_DATA_HOME/monowheel-server (or "
         "~/.local/share/monowheel-server).\n"
         "The access log goes to standard output, everything else to standard error.\n";
}

// A variable that is set but empty counts as unset. With neither variable usable the result is a
// relative path, so the data folder then depends on the directory the server is started in.
std::string DefaultDataFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    return std::string(x) + "/monowheel-server";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/monowheel-server";
  return "monowheel-server-data";
}

Parsed<ServerFlags> ParseServerFlags(const std::vector<std::string>& args) {
  ServerFlags f;
  // The setters hold references to f and its members, so f must stay in place for as long as this
  // table is used.
  std::map<std::string, ValueFn> valued = {
      {"--db", Text(f.db)},
      {"--content", Text(f.content)},
      {"--bind", Text(f.bind)},
      {"--command-port", Port(f.commandPort)},
      {"--file-port", Port(f.filePort)},
      {"--max-request",
       [&](const std::string& v) {
         // Accepts 1024 bytes up to 1 GiB (2 to the power 30), both included.
         return ParseNumber(v, f.maxRequest) && f.maxRequest >= 1024 &&
                f.maxRequest <= (size_t{1} << 30);
       }},
      {"--max-connections",
       [&](const std::string& v) {
         return ParseNumber(v, f.maxConnections) && f.maxConnections >= 1 &&
                f.maxConnections <= 1000000;
       }},
      {"--max-request-memory",
       [&](const std::string& v) {
         // The floor is 65536 bytes; there is no ceiling besides what size_t holds.
         return ParseNumber(v, f.requestMemory) && f.requestMemory >= 64 * 1024;
       }},
      {"--threads", Ranged(f.threads, 1, 256)},
      {"--idle-timeout", Ranged(f.idleSeconds, 1, 3600)},
      {"--request-timeout", Ranged(f.requestSeconds, 1, 3600)},
      {"--rate-burst", Ranged(f.rateBurst, 1, 1000000)},
      {"--rate-per-minute",
       [&](const std::string& v) {
         // The comparisons also shut out values that are not finite: NaN fails both of them and
         // infinity fails the upper one.
         return ParseNumber(v, f.ratePerMinute) && f.ratePerMinute > 0 && f.ratePerMinute <= 1e7;
       }},
      {"--max-level-bytes", Positive(f.uploads.maxLevelBytes)},
      {"--address-upload-bytes", Positive(f.uploads.addressBytesPerHour)},
      {"--player-upload-bytes", Positive(f.uploads.playerBytesPerHour)},
      {"--max-stored-maps", Positive(f.uploads.maxStoredMaps)},
      {"--max-stored-map-bytes", Positive(f.uploads.maxStoredMapBytes)},
      {"--web", Text(f.web)},
      {"--allow-origin", Origin(f.allowOrigins)},
      {"--trusted-proxy", Proxy(f.trustedProxies)},
  };
  // Nothing below may move above this call, since the defaults depend on which options were given.
  std::string error = Walk(args, valued, f.help);
  if (!error.empty()) return {std::nullopt, error};
  if (f.db.empty()) f.db = DefaultDataFolder() + "/server.db";
  if (f.threads == 0) f.threads = IsPostgresUrl(f.db) ? 16 : 4;
  if (f.content.empty()) f.content = DefaultDataFolder() + "/content";
  return {f, ""};
}

// Content and db name two alternative targets, and on success without help exactly one of them is
// non-empty.
Parsed<PublishFlags> ParsePublishFlags(const std::vector<std::string>& args) {
  PublishFlags f;
  std::map<std::string, ValueFn> valued = {{"--db", Text(f.db)},
                                           {"--content", Text(f.content)},
                                           {"--version", Text(f.version)},
                                           {"--from", Text(f.from)}};
  std::string error = Walk(args, valued, f.help);
  if (!error.empty()) return {std::nullopt, error};
  // Has to come before the checks below, or "publish --help" alone would be refused for lacking
  // --version and --from.
  if (f.help) return {f, ""};
  // Must run before content gets its default, so that only a folder the user really typed
  // conflicts with --db.
  if (!f.db.empty() && !f.content.empty())
    return {std::nullopt, "publish takes --db or --content, not both"};
  if (!f.db.empty() && !IsPostgresUrl(f.db))
    return {std::nullopt,
            "publish --db takes a postgresql:// URL; a server on SQLite serves its --content "
            "folder, so publish into that with --content"};
  // Testing db as well keeps content empty when publishing into a database; with neither option
  // given, the target is the same default folder that ParseServerFlags picks for serving.
  if (f.db.empty() && f.content.empty()) f.content = DefaultDataFolder() + "/content";
  if (f.version.empty() || f.from.empty())
    return {std::nullopt, "publish needs --version and --from"};
  return {f, ""};
}

}  // namespace srv
