#pragma once
// Runs the real monowheel-server binary on loopback with its own temp database and content
// folder, and speaks raw HTTP to it for the cases the game's client would never send.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace srvtest {

// A fresh folder, removed with everything in it.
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
  explicit ServerProcess(const std::filesystem::path& dir, std::vector<std::string> extra = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  uint16_t commandPort() const { return commandPort_; }
  uint16_t filePort() const { return filePort_; }
  std::filesystem::path db() const { return dir_ / "server.db"; }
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

// Rows of a query on the server's database (read-only, alongside the running server).
std::vector<std::vector<std::string>> Query(const std::filesystem::path& db,
                                            const std::string& sql);
int64_t CountRows(const std::filesystem::path& db, const std::string& table);

}  // namespace srvtest
