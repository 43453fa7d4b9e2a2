/*
 * Wraps libpq: PgConnection runs plain SQL and named prepared statements, and hands back each
 * outcome as a PgResult that frees it when destroyed. Exec, Prepare and Run first call Reopen,
 * which replaces a connection known to be broken and prepares the recorded statements again. Check
 * then turns a failed result into a StorageError.
 */
#include "server/store/pg_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include "server/store/open_store.h"
#include "server/store/store.h"

namespace srv {
namespace {

std::string Message(pg_conn* c) {
  std::string m = c ? PQerrorMessage(c) : "out of memory";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return "database: " + m;
}

pg_conn* Connect(const std::string& url) {
  // Earlier keywords give way to the URL's own: a URL may set a longer timeout.
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"10", "monowheel-server", url.c_str(), nullptr};
  // The final 1 makes libpq expand dbname as a whole connection string. The result may be null or
  // a failed connection, so callers test PQstatus, which reports null as bad.
  pg_conn* c = PQconnectdbParams(keys, values, 1);
  // libpq prints the server's notices on stderr ("relation ... already exists, skipping").
  if (c)
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
  return c;
}

}  // namespace

PgParam PgParam::Of(double v) {
  char buf[64];
  // Writes the shortest text that reads back as the same double, whatever the locale.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return {std::string(buf, ec == std::errc() ? end : buf)};
}

PgResult::~PgResult() { PQclear(r_); }
int PgResult::Rows() const { return PQntuples(r_); }
bool PgResult::Null(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
std::string PgResult::Text(int row, int col) const {
  return std::string(PQgetvalue(r_, row, col), PQgetlength(r_, row, col));
}
// libpq gives an empty string for a NULL column, so this answers 0; only Null tells the two apart.
int64_t PgResult::Int(int row, int col) const {
  return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10);
}
double PgResult::Real(int row, int col) const {
  return std::strtod(PQgetvalue(r_, row, col), nullptr);
}
std::string PgResult::Bytes(int row, int col) const {
  size_t n = 0;
  // Results are asked for as text, so a bytea value arrives escaped. libpq allocates the decoded
  // copy, which must go back through PQfreemem.
  std::unique_ptr<unsigned char, decltype(&PQfreemem)> raw(
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col)), &n),
      &PQfreemem);
  if (!raw) throw StorageError("database: cannot decode a bytea value");
  return std::string(reinterpret_cast<const char*>(raw.get()), n);
}
int64_t PgResult::Changed() const { return std::strtoll(PQcmdTuples(r_), nullptr, 10); }

PgConnection::PgConnection(const std::string& url) : url_(url) {
  conn_ = Connect(url_);
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The text is copied before PQfinish frees the connection that holds it. The destructor does
    // not run when a constructor throws, so the connection is closed here.
    std::string why = Message(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    throw StorageError("cannot open database " + DescribeDb(url_) + ": " + why);
  }
}

PgConnection::~PgConnection() { PQfinish(conn_); }

void PgConnection::Reopen() {
  // PQstatus gives the last known state without asking the server: a connection lost since then
  // fails in the next call and is reopened in the one after.
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
  if (conn_) {
    PQreset(conn_);
  } else {
    conn_ = Connect(url_);
  }
  if (PQstatus(conn_) != CONNECTION_OK) throw StorageError(Message(conn_));
  // Prepared statements belong to the session, so a new one has none. Calling Prepare here would
  // append to the list being walked.
  for (const auto& [name, sql] : statements_)
    Check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), name);
}

PgResult PgConnection::Check(pg_result* r, const std::string& what) {
  // Takes ownership first, so the result is freed when the throw below is reached too.
  PgResult result(r);
  ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) return result;
  std::string why = r && *PQresultErrorMessage(r) ? PQresultErrorMessage(r) : Message(conn_);
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  throw StorageError(what + ": " + why);
}

PgResult PgConnection::Exec(const std::string& sql) {
  Reopen();
  return Check(PQexec(conn_, sql.c_str()), "database");
}

void PgConnection::Prepare(const std::string& name, const std::string& sql) {
  Reopen();
  Check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), name);
  // Recorded only once the server has accepted it, so Reopen does not repeat a statement that was
  // refused.
  statements_.emplace_back(name, sql);
}

PgResult PgConnection::Run(const std::string& name, std::initializer_list<PgParam> params) {
  return Run(name, std::vector<PgParam>(params));
}

PgResult PgConnection::Run(const std::string& name, const std::vector<PgParam>& params) {
  Reopen();
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const PgParam& p : params) {
    // Text goes as a C string: a NUL inside would cut it short without a word.
    if (!p.binary && p.value.find('\0') != std::string::npos)
      throw StorageError(name + ": a text value holds a NUL character");
    // These point into params, which outlives the call as PQexecPrepared waits for the result.
    values.push_back(p.value.data());
    lengths.push_back(static_cast<int>(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  return Check(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                              lengths.data(), formats.data(), 0),
               name);
}

void PgConnection::RollbackQuietly() {
  // Does not reopen: a lost connection took its transaction with it. A failed ROLLBACK is ignored,
  // so an error already being handled is not replaced.
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
}

}  // namespace srv
