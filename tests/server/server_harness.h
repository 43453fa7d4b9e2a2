#pragma once
// Runs the real monowheel-server binary on loopback with its own temp database and content
// folder, and speaks raw HTTP to it for the cases the game's client would never send.
//
// MONOWHEEL_TEST_STORE picks the store of every server a test starts: unset or "sqlite", a
// SQLite file in the test's folder; "postgresql", a fresh database of its own in the cluster
// that MONOWHEEL_TEST_PG names (an admin URL), dropped when the folder goes.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace srvtest {

// Whether the servers a test starts are on PostgreSQL; throws on an unknown
// MONOWHEEL_TEST_STORE.
bool OnPostgres();

// What --db gets for the servers started in the folder: its SQLite file, or the URL of the
// folder's own PostgreSQL database, created at the first call.
std::string DbOf(const std::filesystem::path& folder);

// A fresh folder, removed with everything in it (and with its PostgreSQL database).
class TempDir {
public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& p, const std::string& text);
std::string ReadFile(const std::filesystem::path& p);

class ServerProcess {
public:
  // Starts the server on ports picked by the system; extra flags are added to the command line.
  // Its logs and content folder are in `dir`; its store is `db`, by default DbOf(dir) (another
  // server's db() starts a second server on the same store).
  explicit ServerProcess(const std::filesystem::path& dir, std::vector<std::string> extra = {},
                         std::string db = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  uint16_t commandPort() const { return commandPort_; }
  uint16_t filePort() const { return filePort_; }
  // What --db got: the SQLite path or the PostgreSQL URL.
  const std::string& db() const { return db_; }
  std::filesystem::path content() const { return dir_ / "content"; }
  std::string AccessLog() const { return ReadFile(dir_ / "access.log"); }
  // The access log once it holds `lines` lines: its writer thread may lag the answers. As it
  // is after five seconds otherwise.
  std::string AccessLogOf(int lines) const;
  std::string ErrorLog() const { return ReadFile(dir_ / "error.log"); }

  // Sends the signal and waits for the exit; answers the exit status (-1: none in time).
  int Signal(int sig, double waitSeconds = 10);
  // Whether the process has not ended.
  bool Running();

private:
  std::filesystem::path dir_;
  std::string db_;
  pid_t pid_ = -1;
  uint16_t commandPort_ = 0;
  uint16_t filePort_ = 0;
};

// Runs "monowheel-server <args>" to its end; answers the exit status and its output.
int RunServerCommand(const std::vector<std::string>& args, std::string* output = nullptr);

struct RawReply {
  int status = 0;  // 0: the connection closed without an answer
  std::map<std::string, std::string> headers;
  std::string body;
};

// A loopback connection of its own, for requests sent in pieces or kept alive; every
// receive waits at most 10 s.
class RawConnection {
public:
  explicit RawConnection(uint16_t port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // Sends what it can: a server that refuses early may close while the rest is on its way.
  void Send(const std::string& text);
  // The next answer: its head, and its body as Content-Length says (a 1xx, 204 or 304 has
  // none), or up to the close.
  RawReply Read();

private:
  int fd_ = -1;
  std::string in_;  // received, not yet read
};

// One request on a new connection; the text is sent exactly as given.
RawReply SendRaw(uint16_t port, const std::string& requestText);
RawReply Get(uint16_t port, const std::string& target, const std::string& authorization = "");

// The game's client's escaping of a query value.
std::string UrlEscape(const std::string& text);
// "/?data=" and the escaped compact envelope.
std::string CommandTarget(const std::string& envelopeText);
// The target of an anonymous UPLOAD_MAP of a one-coin level, told apart by its map id.
std::string SmallUploadTarget(int mapId);

// Rows of a query on a server's database, SQLite path or PostgreSQL URL (read-only, alongside
// the running server): every value as text, NULL as "NULL".
std::vector<std::vector<std::string>> Query(const std::string& db, const std::string& sql);
int64_t CountRows(const std::string& db, const std::string& table);
// "ok", or what is damaged: SQLite's integrity check, or PostgreSQL's checks of every table
// and index (amcheck).
std::string IntegrityCheck(const std::string& db);

}  // namespace srvtest
