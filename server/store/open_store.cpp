/*
 * Chooses the store by the form of the database string: a PostgreSQL URL prefix opens a
 * PostgresStore, anything else is taken as a SQLite path. DescribeDb uses the same test, so a path
 * is returned unchanged.
 */
#include "server/store/open_store.h"

#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"

namespace srv {

bool IsPostgresUrl(std::string_view db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> OpenStore(const std::string& db) {
  if (IsPostgresUrl(db)) return std::make_unique<PostgresStore>(db);
  return std::make_unique<SqliteStore>(db);
}

std::string DescribeDb(const std::string& db) {
  if (!IsPostgresUrl(db)) return db;
  // scheme://[user[:password]@]host...: the password goes, the rest stays readable. The
  // query may carry one too.
  size_t start = db.find("://") + 3;
  size_t at = db.find('@', start);
  size_t slash = db.find('/', start);
  std::string out = db;
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
    size_t colon = db.find(':', start);
    if (colon != std::string::npos && colon < at)
      out = db.substr(0, colon) + ":***" + db.substr(at);
  }
  for (std::string key : {"?password=", "&password="}) {
    size_t p = out.find(key);
    if (p == std::string::npos) continue;
    size_t end = out.find('&', p + key.size());
    // The value ends at the next '&' or at the end: "?password=pw&a=1" becomes
    // "?password=***&a=1".
    out = out.substr(0, p + key.size()) + "***" + (end == std::string::npos ? "" : out.substr(end));
  }
  return out;
}

}  // namespace srv
