#pragma once
// A libpq connection with its prepared statements: every call with outside data goes through
// a statement prepared once, its values sent apart from the SQL. A connection found broken
// (the database restarted, the network dropped) is opened again at the next call, with its
// statements; the call that found it broken fails, since its effect is unknown.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace srv {

struct PgParam {
  std::string value;
  bool binary = false;  // sent as raw bytes (a bytea), else as text

  static PgParam Of(int64_t v) { return {std::to_string(v)}; }
  static PgParam Of(double v);
  static PgParam Of(std::string v) { return {std::move(v)}; }
  static PgParam Bytes(std::string v) { return {std::move(v), true}; }
};

// The rows of one statement's answer, in text form.
class PgResult {
public:
  explicit PgResult(pg_result* r) : r_(r) {}
  ~PgResult();
  PgResult(PgResult&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
  PgResult& operator=(PgResult&&) = delete;
  PgResult(const PgResult&) = delete;

  int Rows() const;
  bool Null(int row, int col) const;
  std::string Text(int row, int col) const;
  int64_t Int(int row, int col) const;
  double Real(int row, int col) const;
  std::string Bytes(int row, int col) const;  // a bytea column
  // Rows the statement changed (INSERT, UPDATE, DELETE).
  int64_t Changed() const;

private:
  pg_result* r_;
};

class PgConnection {
public:
  // Throws StorageError naming the database without its password.
  explicit PgConnection(const std::string& url);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Plain SQL with no outside values: transactions and the schema.
  PgResult Exec(const std::string& sql);
  // Prepares a statement under a name, now and after every reconnection.
  void Prepare(const std::string& name, const std::string& sql);
  PgResult Run(const std::string& name, std::initializer_list<PgParam> params);
  PgResult Run(const std::string& name, const std::vector<PgParam>& params);
  // ROLLBACK that never throws, for the error paths.
  void RollbackQuietly();

private:
  void Reopen();
  PgResult Check(pg_result* r, const std::string& what);

  std::string url_;
  pg_conn* conn_ = nullptr;
  std::vector<std::pair<std::string, std::string>> statements_;
};

}  // namespace srv
