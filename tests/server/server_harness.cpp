/*
 * Runs the real server binary as a child process, talks to it over raw loopback sockets and reads
 * its database directly. A test makes a TempDir, then a ServerProcess on it, which obtains a
 * database through DbOf, spawns the binary and polls its error log for the ports it got. Requests
 * go through RawConnection, mostly by way of SendRaw and Get. The server must be destroyed before
 * its TempDir, which drops the folder's databases and deletes the files. An environment variable
 * picks SQLite or PostgreSQL, and a mutex guards the shared map of databases made.
 */
#include "server_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/url/percent_encoding.h"
#include "server/store/open_store.h"

// POSIX leaves this declaration to the program. Spawn passes it on, so the server inherits the
// environment of the test.
extern char** environ;

namespace srvtest {
namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

namespace {

// One libpq connection for the span of a helper.
class PgSession {
public:
  explicit PgSession(const std::string& url) : c_(PQconnectdb(url.c_str())) {
    // A failed connection still has to be finished, and the destructor does not run when the
    // constructor throws. The message belongs to the connection, so it is copied first.
    if (PQstatus(c_) != CONNECTION_OK) {
      std::string msg = PQerrorMessage(c_);
      PQfinish(c_);
      throw std::runtime_error("cannot connect to " + srv::DescribeDb(url) + ": " + msg);
    }
    // "does not exist, skipping" and the like are no news to a test.
    PQsetNoticeProcessor(
        c_, [](void*, const char*) {}, nullptr);
  }
  ~PgSession() { PQfinish(c_); }
  PgSession(const PgSession&) = delete;
  PgSession& operator=(const PgSession&) = delete;

  // Gives every value as text, with SQL null as "NULL", so a column holding that word looks the
  // same. A statement without a result set gives no rows, and a failed one throws with its SQL.
  Rows Exec(const std::string& sql) {
    PGresult* r = PQexec(c_, sql.c_str());
    ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      // The text belongs to the result, so it is copied before the result is cleared.
      std::string msg = PQresultErrorMessage(r);
      PQclear(r);
      throw std::runtime_error(msg + " in: " + sql);
    }
    Rows rows;
    for (int i = 0; i < PQntuples(r); ++i) {
      std::vector<std::string> row;
      for (int j = 0; j < PQnfields(r); ++j)
        row.push_back(
            PQgetisnull(r, i, j)
                ? "NULL"
                : std::string(PQgetvalue(r, i, j), static_cast<size_t>(PQgetlength(r, i, j))));
      rows.push_back(std::move(row));
    }
    PQclear(r);
    return rows;
  }

private:
  PGconn* c_;
};

std::string AdminUrl() {
  const char* url = std::getenv("MONOWHEEL_TEST_PG");
  // A variable set to nothing counts as unset.
  if (!url || !*url)
    throw std::runtime_error(
        "MONOWHEEL_TEST_STORE=postgresql needs MONOWHEEL_TEST_PG, the admin URL of a cluster "
        "for tests (scripts/test starts one)");
  return url;
}

// The admin URL with its database replaced.
std::string WithDatabase(const std::string& url, const std::string& name) {
  // The search starts past "://" so that the slashes of the scheme are not taken for the path. The
  // URL must contain that separator.
  size_t start = url.find("://") + 3;
  size_t slash = url.find('/', start);
  size_t query = url.find('?', start);
  if (slash == std::string::npos || slash > query)
    return url.substr(0, query) + "/" + name +
           (query == std::string::npos ? "" : url.substr(query));
  size_t end = query == std::string::npos ? url.size() : query;
  return url.substr(0, slash + 1) + name + url.substr(end);
}

// A plain identifier, one per folder: its name for the reader, and a hash of its whole path,
// which no other folder has while it exists.
std::string DatabaseName(const fs::path& folder) {
  // At most 20 bytes of the folder name become 40 hex digits. With "mw_", the underscore and 16
  // digits of hash that makes 60 characters, within PostgreSQL's limit of 63. Lower-case letters,
  // digits and underscores need no quoting in SQL.
  static const char* Hex = "0123456789abcdef";
  std::string name = "mw_";
  for (unsigned char c : folder.filename().string().substr(0, 20)) {
    name += Hex[c >> 4];
    name += Hex[c & 15];
  }
  name += '_';
  // The path is made absolute and normal first, so that different spellings of one folder give the
  // same hash.
  uint64_t h = std::hash<std::string>{}(fs::absolute(folder).lexically_normal().string());
  // Goes from the top four bits down to the lowest, leading zeros included, so the hash part has a
  // fixed width.
  for (int shift = 60; shift >= 0; shift -= 4) name += Hex[(h >> shift) & 15];
  return name;
}

// The PostgreSQL databases made for folders of this process.
std::mutex databasesMutex;
// Maps a folder to its database name. DbOf adds an entry and DropDatabasesIn removes it, both
// holding the mutex.
std::map<fs::path, std::string> databases;

// Drops the databases of the folder and of the folders inside it.
void DropDatabasesIn(const fs::path& folder) {
  std::lock_guard lock(databasesMutex);
  // The header has no increment because erase already returns the next entry.
  for (auto it = databases.begin(); it != databases.end();) {
    // Compares whole path elements, not characters: /tmp/a contains itself and /tmp/a/b, but not
    // /tmp/ab.
    bool inside =
        std::mismatch(folder.begin(), folder.end(), it->first.begin(), it->first.end()).first ==
        folder.end();
    if (!inside) {
      ++it;
      continue;
    }
    // This runs from a destructor, so an exception must not get out. FORCE ends sessions that are
    // still connected, which would otherwise block the drop.
    try {
      PgSession(AdminUrl()).Exec("DROP DATABASE IF EXISTS " + it->second + " WITH (FORCE)");
    } catch (const std::exception&) {
      // A cluster gone at the end of a run takes its databases along.
    }
    it = databases.erase(it);
  }
}

}  // namespace

// An unknown value throws instead of falling back to SQLite, so a misspelt setting cannot quietly
// test the wrong store.
bool OnPostgres() {
  const char* store = std::getenv("MONOWHEEL_TEST_STORE");
  std::string kind = store ? store : "";
  if (kind.empty() || kind == "sqlite") return false;
  if (kind == "postgresql") return true;
  throw std::runtime_error("MONOWHEEL_TEST_STORE is \"" + kind +
                           "\": it takes sqlite or postgresql");
}

// On PostgreSQL the first call for a folder creates its database and later calls return the same
// one. The lock is held throughout, so two threads cannot both create it.
std::string DbOf(const fs::path& folder) {
  if (!OnPostgres()) return (folder / "server.db").string();
  std::lock_guard lock(databasesMutex);
  std::string admin = AdminUrl();
  auto it = databases.find(folder);
  if (it == databases.end()) {
    std::string name = DatabaseName(folder);
    // The two statements are sent separately because PostgreSQL refuses to create or drop a
    // database inside a transaction, and several statements in one string run as one.
    PgSession session(admin);
    // One left by a test that died cannot belong to this fresh folder.
    session.Exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    // Copying the files of the small template is quicker here than writing it through the
    // log (about 20 against 30 ms alone, 35 against 85 ms with six at once).
    session.Exec("CREATE DATABASE " + name + " STRATEGY FILE_COPY");
    // Recorded after the creation succeeded, so a failure leaves no entry behind.
    it = databases.emplace(folder, name).first;
  }
  return WithDatabase(admin, it->second);
}

TempDir::TempDir() {
  // mkdtemp writes the unique name over the X's, so it needs a buffer it may change.
  std::string tmpl = (fs::temp_directory_path() / "mw-server-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  DropDatabasesIn(path_);
  // With an error code, remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the whole text is in
  // the file when the function returns.
  std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// Starts the server binary with its standard output and error going to the two files, emptied
// first. The caller has to collect the process, as WaitExit does.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  std::string bin = MONOWHEEL_SERVER_BIN;
  argv.push_back(bin.data());
  // argv takes pointers to writable characters, so the arguments are copied. The copy has to live
  // until posix_spawn has returned.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw std::runtime_error("cannot start " + bin);
  return pid;
}

// Returns the exit code, or 128 plus the signal number if one ended the process (137 for SIGKILL),
// or -1 if it is still running at the deadline. Any result but -1 means the process has been
// collected and its pid must not be used again.
int WaitExit(pid_t pid, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

// An empty db means the folder's own database. The constructor returns once the server has
// reported its ports, so a test can connect straight away.
ServerProcess::ServerProcess(const fs::path& dir, std::vector<std::string> extra, std::string db)
    : dir_(dir), db_(db.empty() ? DbOf(dir) : std::move(db)) {
  fs::create_directories(content());
  // Port 0 lets the system pick free ports, so servers of tests running side by side do not
  // collide.
  std::vector<std::string> args = {"--db",        db_,         "--content",      content().string(),
                                   "--bind",      "127.0.0.1", "--command-port", "0",
                                   "--file-port", "0"};
  args.insert(args.end(), extra.begin(), extra.end());
  pid_ = Spawn(args, dir_ / "access.log", dir_ / "error.log");
  static const std::regex Listening("listening: commands on [^:]+:(\\d+), files on [^:]+:(\\d+)");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch m;
    std::string err = ErrorLog();
    if (std::regex_search(err, m, Listening)) {
      commandPort_ = static_cast<uint16_t>(std::stoi(m[1]));
      filePort_ = static_cast<uint16_t>(std::stoi(m[2]));
      return;
    }
    // A server that exits at start is reported at once with its log, not after the full ten
    // seconds.
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("server exited at start: " + err);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("server did not start: " + ErrorLog());
}

ServerProcess::~ServerProcess() {
  // SIGKILL follows if SIGTERM did not bring an exit within the waiting time.
  if (pid_ > 0 && Signal(SIGTERM) < 0) Signal(SIGKILL);
}

int ServerProcess::Signal(int sig, double waitSeconds) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, sig);
  int status = WaitExit(pid_, waitSeconds);
  // Once collected, the pid may be given to another process. Clearing it makes later calls return
  // -1 without sending a signal.
  if (status >= 0) pid_ = -1;
  return status;
}

// Finding the server gone also collects it, so its exit status is lost and a later Signal returns
// -1.
bool ServerProcess::Running() {
  int status = 0;
  if (pid_ <= 0) return false;
  if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

// Waits up to 30 seconds. The output holds all of standard output and then all of standard error,
// not in the order they were written. It may be null if the text is not wanted.
int RunServerCommand(const std::vector<std::string>& args, std::string* output) {
  TempDir logs;
  pid_t pid = Spawn(args, logs.path() / "out", logs.path() / "err");
  int status = WaitExit(pid, 30);
  if (output) *output = ReadFile(logs.path() / "out") + ReadFile(logs.path() / "err");
  return status;
}

namespace {

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

RawConnection::RawConnection(uint16_t port) {
  // Close-on-exec keeps servers spawned later from inheriting this socket and holding the
  // connection open.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    // The destructor does not run when the constructor throws, so the socket is closed here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
  }
  timeval tv{10, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

RawConnection::~RawConnection() { ::close(fd_); }

// One send may take just part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer into
// an error instead of a SIGPIPE that would end the test. An error merely stops the sending,
// because the server may refuse a request early and its answer can still be read.
void RawConnection::Send(const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
}

// Reads one reply and keeps any bytes after it in in_ for the next call, so replies on a
// kept-alive connection can be read one by one.
RawReply RawConnection::Read() {
  char buf[65536];
  RawReply r;
  size_t headEnd = std::string::npos;
  // The total length at which the reply is complete. While it stays npos, reading goes on until
  // the server closes or the receive limit passes.
  size_t want = std::string::npos;
  while (true) {
    // Looks at what is already buffered before receiving, so a reply that came along with the
    // previous one is found without waiting. The head is parsed once.
    if (headEnd == std::string::npos && (headEnd = in_.find("\r\n\r\n")) != std::string::npos) {
      std::istringstream head(in_.substr(0, headEnd));
      std::string line;
      std::getline(head, line);
      // "HTTP/1.1 " is nine characters long, so the status code starts at index 9.
      r.status = std::atoi(line.substr(9, 3).c_str());
      while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // Names are stored in lower case because HTTP ignores their case. If a header repeats, the
        // last value stays.
        r.headers[Lower(line.substr(0, colon))] = value;
      }
      // These replies have no body whatever their headers say: a 304 may carry a Content-Length
      // for a body that is not sent.
      if ((r.status >= 100 && r.status < 200) || r.status == 204 || r.status == 304)
        want = headEnd + 4;
      else if (auto cl = r.headers.find("content-length"); cl != r.headers.end())
        want = headEnd + 4 + std::stoull(cl->second);
    }
    if (want != std::string::npos && in_.size() >= want) break;
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) break;
    in_.append(buf, static_cast<size_t>(n));
  }
  // Without a complete head the reply is returned as it was created.
  if (headEnd == std::string::npos) return r;
  // With the head ending at 40 and a length of 5, want is 49. If 60 bytes are buffered, the body
  // is bytes 44 to 48 and 11 bytes stay for the next call. If the server closed early, the body is
  // just what arrived.
  size_t end = std::min(want, in_.size());
  r.body = in_.substr(headEnd + 4, end - headEnd - 4);
  in_.erase(0, end);
  return r;
}

RawReply SendRaw(uint16_t port, const std::string& requestText) {
  RawConnection c(port);
  c.Send(requestText);
  return c.Read();
}

RawReply Get(uint16_t port, const std::string& target, const std::string& authorization) {
  // Asking the server to close lets Read finish even when the reply has no Content-Length.
  std::string text = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (!authorization.empty()) text += "Authorization: " + authorization + "\r\n";
  return SendRaw(port, text + "\r\n");
}

std::string UrlEscape(const std::string& text) {
  return eng::url::PercentEncode(text, eng::url::Part::QueryValue);
}

std::string CommandTarget(const std::string& envelopeText) {
  return "/?data=" + UrlEscape(envelopeText);
}

std::string SmallUploadTarget(int mapId) {
  using Json = nlohmann::ordered_json;
  // The id goes into the level data too, so different ids give different levels. The remainder
  // keeps the second number below 20000: map 20005 gets 5. The inner pair starts with a number, so
  // the braces make an array holding an array, not an object.
  Json level = {{"sid", mapId}, {"objects", {{"coin_a", {{0, mapId % 20000}}}}}};
  Json env = {{"cmd", "UPLOAD_MAP"},
              {"param", {{"map_id", mapId}, {"ver", 1}, {"data", level}}},
              {"uid", 0},
              {"app_ver", 550}};
  return CommandTarget(env.dump());
}

Rows Query(const std::string& db, const std::string& sql) {
  if (srv::IsPostgresUrl(db)) {
    PgSession session(db);
    // Applies to the transactions that follow, so a query that tries to write fails, as it does on
    // the read-only SQLite handle below.
    session.Exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    return session.Exec(sql);
  }
  sqlite3* h = nullptr;
  Rows rows;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed.
    sqlite3_close(h);
    throw std::runtime_error("cannot open " + db);
  }
  // The server may hold a lock at this moment. This waits up to five seconds for it instead of
  // failing at once.
  sqlite3_busy_timeout(h, 5000);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(h);
    sqlite3_close(h);
    throw std::runtime_error(msg);
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      // The text is fetched before its length, because fetching it may convert the value and
      // change the byte count. A null pointer stands for SQL null.
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      row.push_back(t ? std::string(t, sqlite3_column_bytes(st, i)) : "NULL");
    }
    rows.push_back(std::move(row));
  }
  // The statement goes first, as sqlite3_close refuses while one is still open.
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rows;
}

int64_t CountRows(const std::string& db, const std::string& table) {
  // The table name goes into the SQL as it stands, so it must be a plain identifier. COUNT gives
  // one row even for an empty table.
  return std::stoll(Query(db, "SELECT COUNT(*) FROM " + table)[0][0]);
}

// Returns "ok" for a sound database on either store, else the findings one to a line. SQLite's own
// check already answers with that word.
std::string IntegrityCheck(const std::string& db) {
  std::string found;
  if (!srv::IsPostgresUrl(db)) {
    for (auto& row : Query(db, "PRAGMA integrity_check"))
      found += (found.empty() ? "" : "\n") + row[0];
    return found;
  }
  // Opened directly and not through Query, whose session is read-only and could not create the
  // extension.
  PgSession session(db);
  try {
    session.Exec("CREATE EXTENSION IF NOT EXISTS amcheck");
    // Every table's pages and tuples, then every index against its table (an error on damage).
    for (auto& row : session.Exec(
             "SELECT c.relname, v.blkno, v.offnum, v.msg FROM pg_class c"
             " JOIN pg_namespace n ON n.oid = c.relnamespace, LATERAL verify_heapam(c.oid) v"
             " WHERE n.nspname = current_schema() AND c.relkind = 'r'"))
      found += (found.empty() ? "" : "\n") + row[0] + " block " + row[1] + " item " + row[2] +
               ": " + row[3];
    // The rows are ignored because a damaged index shows up as an error, which ends the statement
    // at the first one. The true argument also checks that the table's rows are present in the
    // index.
    session.Exec(
        "SELECT bt_index_check(c.oid, true) FROM pg_index i JOIN pg_class c ON c.oid = "
        "i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_am a ON a.oid = "
        "c.relam WHERE n.nspname = current_schema() AND a.amname = 'btree'");
  } catch (const std::runtime_error& e) {
    // Added to what the table check has already found, so neither hides the other.
    found += (found.empty() ? "" : "\n") + std::string(e.what());
  }
  return found.empty() ? "ok" : found;
}

// Waits up to 500 times 10 ms, about five seconds, then returns whatever is there and leaves the
// failing to the test. Newlines are counted, so a half-written last line does not count.
std::string ServerProcess::AccessLogOf(int lines) const {
  std::string log = AccessLog();
  for (int i = 0; i < 500 && std::count(log.begin(), log.end(), '\n') < lines; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = AccessLog();
  }
  return log;
}

}  // namespace srvtest
