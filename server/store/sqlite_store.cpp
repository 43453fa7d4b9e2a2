/*
 * Keeps players, levels, saves and rate-limit buckets in one SQLite database file. The constructor
 * opens the file, switches it to WAL, migrates it and only then prepares the statements, because
 * they name tables the migrations create. Each call wraps a prepared statement in a Statement,
 * which binds, steps and resets it. Calls that write first take a mutex shared by this process's
 * connections to the file; AddMap and TakeToken, which read before they write, also open BEGIN
 * IMMEDIATE so that what they read still holds when they write.
 */
#include "server/store/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "server/store/store_rules.h"

namespace srv {
namespace {

// How long a connection waits for another one's lock before it fails; SetWal uses the same span
// for its own retries.
constexpr int BusyTimeoutMs = 5000;

// SQLite keeps only the latest error of a connection, so the text must be read before the next
// call on it.
std::string Error(sqlite3* db) { return std::string("database: ") + sqlite3_errmsg(db); }

// One lock for every connection of this process to the same file.
std::shared_ptr<std::mutex> WriteLockFor(const std::string& path) {
  static std::mutex mu;
  // Weak pointers let a mutex go with the last store that uses it; the expired entry stays and is
  // filled again at the next open.
  static std::map<std::string, std::weak_ptr<std::mutex>> locks;
  std::error_code ec;
  // Resolving the path gives an existing file the same mutex when it is reached through a symlink
  // or "..".
  std::string key = std::filesystem::weakly_canonical(path, ec).string();
  if (ec || path == ":memory:") key = path;
  std::lock_guard lock(mu);
  // Null both for a new key, whose empty entry operator[] has just made, and for one whose stores
  // are all gone.
  std::shared_ptr<std::mutex> found = locks[key].lock();
  if (!found) {
    found = std::make_shared<std::mutex>();
    locks[key] = found;
  }
  return found;
}

}  // namespace

// Binds, steps and always resets the statement, so a thrown error leaves it reusable.
class SqliteStore::Statement {
public:
  // Borrows the statement without owning it. Two of these must not be alive on one sqlite3_stmt,
  // as they would share its cursor and bindings.
  Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
  ~Statement() {
    // A SELECT left on a row would keep its read transaction open. The code returned here only
    // repeats an error that Step has already thrown.
    sqlite3_reset(s_);
    // Unbound parameters read as NULL, so a value cannot leak from one call into the next.
    sqlite3_clear_bindings(s_);
  }
  Statement& Bind(int i, int64_t v) {
    Check(sqlite3_bind_int64(s_, i, v));
    return *this;
  }
  Statement& Bind(int i, double v) {
    Check(sqlite3_bind_double(s_, i, v));
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary may be passed, as HasColumn
    // does.
    Check(sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
  }
  // True while a row is ready.
  bool Step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // sqlite3_step does not answer SQLITE_OK, so Check throws here and the return after it only
    // completes the function.
    Check(rc);
    return false;
  }
  int64_t Int(int col) { return sqlite3_column_int64(s_, col); }
  double Real(int col) { return sqlite3_column_double(s_, col); }
  std::string Text(int col) {
    // The text must be fetched before its byte count, since fetching may convert the value. NULL
    // becomes an empty string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, sqlite3_column_bytes(s_, col)) : std::string();
  }

private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StorageError(Error(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* s_;
};

// Transactions for the migrations: BEGIN IMMEDIATE takes the write lock, so a second server
// opening the same file waits for the first one's migration.
class SqliteStore::Target final : public MigrationTarget {
public:
  explicit Target(SqliteStore& s) : s_(s) {}
  void Begin() override {
    s_.ExecSql("BEGIN IMMEDIATE");
    // Created under the write lock and inside the transaction: SchemaVersion finds the table after
    // Begin, and a rollback removes it again if it was new.
    s_.ExecSql("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
  }
  void Commit() override { s_.ExecSql("COMMIT"); }
  // Errors are ignored, since SQLite may already have ended the transaction itself and then
  // ROLLBACK fails.
  void Rollback() override { sqlite3_exec(s_.db_, "ROLLBACK", nullptr, nullptr, nullptr); }
  int SchemaVersion() override {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(s_.db_, "SELECT MAX(version) FROM schema_version", -1, &raw, nullptr) !=
        SQLITE_OK)
      throw StorageError(Error(s_.db_));
    int version = 0;
    {
      // The inner block ends before sqlite3_finalize because the destructor still resets the
      // statement. MAX over an empty table gives one NULL row, which reads as 0, the version of a
      // new database.
      Statement st(s_.db_, raw);
      version = st.Step() ? static_cast<int>(st.Int(0)) : 0;
    }
    sqlite3_finalize(raw);
    return version;
  }
  void SetSchemaVersion(int version) override {
    // The table holds one row at most. Delete and insert belong between Begin and Commit, or a
    // crash between them would lose the version.
    s_.ExecSql("DELETE FROM schema_version");
    s_.ExecSql("INSERT INTO schema_version(version) VALUES(" + std::to_string(version) + ")");
  }

private:
  SqliteStore& s_;
};

// The steps capture this store, so they must run while it lives; the constructor runs them at
// once.
std::vector<Migration> SqliteStore::OwnMigrations() {
  return {
      {1, "players, levels, saves and the level totals",
       [this] {
         // IF NOT EXISTS: databases from before the version table have some of these.
         ExecSql(
             "CREATE TABLE IF NOT EXISTS players("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " name TEXT NOT NULL,"
             " google_id TEXT NOT NULL,"
             " token_hash TEXT NOT NULL,"
             " created_at INTEGER NOT NULL)");
         // With id as second column, the first index entry for a google_id is already the lowest
         // id that FindPlayer wants.
         ExecSql("CREATE INDEX IF NOT EXISTS players_by_google_id ON players(google_id, id)");
         ExecSql(
             "CREATE TABLE IF NOT EXISTS maps("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " user_id INTEGER NOT NULL,"
             " claimed_uid INTEGER NOT NULL,"
             " map_id INTEGER NOT NULL,"
             " ver INTEGER NOT NULL,"
             " app_ver INTEGER NOT NULL,"
             " data TEXT NOT NULL,"
             " client TEXT NOT NULL,"
             " created_at INTEGER NOT NULL,"
             " bytes INTEGER NOT NULL DEFAULT 0)");
         // Databases from before the quotas have no bytes column; each row gets its level's
         // size.
         if (!HasColumn("maps", "bytes")) {
           ExecSql("ALTER TABLE maps ADD COLUMN bytes INTEGER NOT NULL DEFAULT 0");
           // length() counts characters in TEXT but bytes in a BLOB: "é" gives 1 without the cast
           // and 2 with it. AddMap counts bytes as well.
           ExecSql("UPDATE maps SET bytes = length(CAST(data AS BLOB))");
         }
         ExecSql("CREATE INDEX IF NOT EXISTS maps_by_user ON maps(user_id, id)");
         // The hourly quotas sum these without reading a level.
         ExecSql(
             "CREATE INDEX IF NOT EXISTS maps_by_client_time ON maps(client, created_at, bytes)");
         ExecSql(
             "CREATE INDEX IF NOT EXISTS maps_by_user_time ON maps(user_id, created_at, bytes)");
         // Totals of all stored levels, kept by triggers so that a row removed by hand counts
         // too.
         ExecSql(
             "CREATE TABLE IF NOT EXISTS map_usage("
             " id INTEGER PRIMARY KEY CHECK (id = 1),"
             " maps INTEGER NOT NULL,"
             " bytes INTEGER NOT NULL)");
         // Seeds the single row from the levels already stored, so it must follow the filling of
         // bytes. Levels of 100, 200 and 300 bytes give (1, 3, 600); on a later run the existing
         // row is kept.
         ExecSql(
             "INSERT OR IGNORE INTO map_usage(id, maps, bytes)"
             " SELECT 1, COUNT(*), COALESCE(SUM(bytes), 0) FROM maps");
         // The trigger runs in the insert's own transaction, so a rolled back level leaves the
         // totals unchanged. An UPDATE of bytes fires neither trigger.
         ExecSql(
             "CREATE TRIGGER IF NOT EXISTS map_usage_add AFTER INSERT ON maps BEGIN"
             " UPDATE map_usage SET maps = maps + 1, bytes = bytes + NEW.bytes WHERE id = 1; END");
         ExecSql(
             "CREATE TRIGGER IF NOT EXISTS map_usage_remove AFTER DELETE ON maps BEGIN"
             " UPDATE map_usage SET maps = maps - 1, bytes = bytes - OLD.bytes WHERE id = 1; END");
         ExecSql(
             "CREATE TABLE IF NOT EXISTS saves("
             " user_id INTEGER PRIMARY KEY REFERENCES players(id),"
             " save_ver INTEGER NOT NULL,"
             " data TEXT NOT NULL,"
             " updated_at INTEGER NOT NULL)");
       }},
      {2, "rate-limit buckets",
       [this] {
         // Without IF NOT EXISTS, an existing table of this name makes the step throw.
         ExecSql(
             "CREATE TABLE rate_buckets("
             " key TEXT PRIMARY KEY,"
             " tokens REAL NOT NULL,"
             " stamp REAL NOT NULL)");
         ExecSql("CREATE INDEX rate_buckets_by_stamp ON rate_buckets(stamp)");
       }},
  };
}

bool SqliteStore::HasColumn(const char* table, const char* column) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", -1, &raw,
                         nullptr) != SQLITE_OK)
    throw StorageError(Error(db_));
  bool found = false;
  {
    Statement st(db_, raw);
    st.Bind(1, std::string(table)).Bind(2, std::string(column));
    found = st.Step();
  }
  sqlite3_finalize(raw);
  return found;
}

// The null becomes an empty std::function, which makes the other constructor choose OwnMigrations.
SqliteStore::SqliteStore(const std::string& path) : SqliteStore(path, nullptr) {}

SqliteStore::SqliteStore(const std::string& path, const MigrationList& migrations)
    : writeLock_(WriteLockFor(path)) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // A failure here is not reported by itself; opening the file then fails and gives the message.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // NOMUTEX turns off SQLite's own locking of the connection, which relies on one thread at a time
  // using the store.
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still returns a handle, which carries the message and must be closed.
    // The text is copied before that.
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("cannot open database " + path + ": " + msg);
  }
  try {
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    SetWal();
    // FULL: a commit is on disk before the answer goes out, even across a power cut.
    ExecSql("PRAGMA synchronous=FULL");
    ExecSql("PRAGMA foreign_keys=ON");
    Target target(*this);
    Migrate(target, migrations ? migrations([this](const std::string& sql) { ExecSql(sql); })
                               : OwnMigrations());
    PrepareAll();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the statements and the connection
    // are released here.
    for (sqlite3_stmt* s : prepared_) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() {
  for (sqlite3_stmt* s : prepared_) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

void SqliteStore::SetWal() {
  // Switching a new file to WAL needs it to itself and does not wait on the busy handler:
  // connections opening a new file at once (servers starting together) take turns here.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
  while (true) {
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    // Only a lock held by others is worth another try; other errors are thrown at once.
    if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline)
      throw StorageError(Error(db_));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void SqliteStore::ExecSql(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw StorageError("database: " + msg);
  }
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  // PERSISTENT tells SQLite that the statement will be kept and reused for long.
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
    throw StorageError(Error(db_));
  prepared_.push_back(s);
  return s;
}

void SqliteStore::PrepareAll() {
  addPlayer_ = Prepare(
      "INSERT INTO players(name, google_id, token_hash, created_at) VALUES(?1, ?2, ?3, ?4)");
  findPlayer_ = Prepare("SELECT id FROM players WHERE google_id = ?1 ORDER BY id LIMIT 1");
  tokenHash_ = Prepare("SELECT token_hash FROM players WHERE id = ?1");
  // Grouping lists each map once, and MIN(id) orders by first upload: uploads of 7, 9, 7 give 7,
  // 9.
  mapList_ = Prepare("SELECT map_id FROM maps WHERE user_id = ?1 GROUP BY map_id ORDER BY MIN(id)");
  addMap_ = Prepare(
      "INSERT INTO maps(user_id, claimed_uid, map_id, ver, app_ver, data, client, created_at,"
      " bytes) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  mapUsage_ = Prepare("SELECT maps, bytes FROM map_usage WHERE id = 1");
  // SUM over no rows is NULL, hence the COALESCE. MIN finds the oldest upload counted, from which
  // the retry time is worked out.
  clientHour_ = Prepare(
      "SELECT COALESCE(SUM(bytes), 0), MIN(created_at) FROM maps"
      " WHERE client = ?1 AND created_at > ?2");
  userHour_ = Prepare(
      "SELECT COALESCE(SUM(bytes), 0), MIN(created_at) FROM maps"
      " WHERE user_id = ?1 AND created_at > ?2");
  loadSave_ = Prepare("SELECT save_ver, data FROM saves WHERE user_id = ?1");
  // With version 5 stored, 4 changes nothing, while 5 and 6 replace the save.
  storeSave_ = Prepare(
      "INSERT INTO saves(user_id, save_ver, data, updated_at) VALUES(?1, ?2, ?3, ?4)"
      " ON CONFLICT(user_id) DO UPDATE SET save_ver = excluded.save_ver, data = excluded.data,"
      " updated_at = excluded.updated_at WHERE excluded.save_ver >= saves.save_ver");
  bucket_ = Prepare("SELECT tokens, stamp FROM rate_buckets WHERE key = ?1");
  takeToken_ = Prepare(
      "INSERT INTO rate_buckets(key, tokens, stamp) VALUES(?1, ?2, ?3)"
      " ON CONFLICT(key) DO UPDATE SET tokens = excluded.tokens, stamp = excluded.stamp");
  pruneBuckets_ = Prepare("DELETE FROM rate_buckets WHERE stamp < ?1");
  ping_ = Prepare("SELECT 1");
}

int64_t SqliteStore::AddPlayer(const std::string& name, const std::string& googleId,
                               const std::string& tokenHash) {
  std::lock_guard lock(*writeLock_);
  Statement st(db_, addPlayer_);
  st.Bind(1, name).Bind(2, googleId).Bind(3, tokenHash).Bind(4, rules::NowSeconds()).Step();
  // The row id is kept per connection, so inserts through other connections cannot alter it.
  return sqlite3_last_insert_rowid(db_);
}

int64_t SqliteStore::FindPlayer(const std::string& googleId) {
  Statement st(db_, findPlayer_);
  st.Bind(1, googleId);
  // AUTOINCREMENT ids start at 1, which leaves 0 free to mean no player.
  return st.Step() ? st.Int(0) : 0;
}

std::optional<std::string> SqliteStore::TokenHash(int64_t userId) {
  Statement st(db_, tokenHash_);
  st.Bind(1, userId);
  if (!st.Step()) return std::nullopt;
  return st.Text(0);
}

std::vector<int64_t> SqliteStore::MapList(int64_t userId) {
  Statement st(db_, mapList_);
  st.Bind(1, userId);
  std::vector<int64_t> ids;
  while (st.Step()) ids.push_back(st.Int(0));
  return ids;
}

MapAdded SqliteStore::AddMap(const MapUpload& u, const UploadLimits& limits) {
  using Refusal = MapAdded::Refusal;
  const auto bytes = static_cast<int64_t>(u.data.size());
  const int64_t now = rules::NowSeconds();
  MapAdded result;
  // Whether the upload still fits the hour of the uploads that the query sums.
  auto fitsHour = [&](sqlite3_stmt* query, auto key, int64_t quota, Refusal refusal) {
    Statement st(db_, query);
    // The comparison is strict, so an upload exactly HourSeconds old no longer counts.
    st.Bind(1, key).Bind(2, now - rules::HourSeconds);
    if (!st.Step() || rules::FitsHour(st.Int(0), bytes, quota)) return true;
    result.refused = refusal;
    result.retryAfterSeconds = rules::QuotaRetrySeconds(st.Int(0), st.Int(1), now);
    return false;
  };
  // BEGIN IMMEDIATE takes the write lock first, so the sums cannot change under the check.
  std::lock_guard lock(*writeLock_);
  // The mutex holds back only this process; BEGIN IMMEDIATE also holds back others. It stands
  // outside the try because there is nothing to roll back if it fails.
  ExecSql("BEGIN IMMEDIATE");
  try {
    bool full = false;
    {
      Statement st(db_, mapUsage_);
      // The cap itself can be reached: with a limit of 1000 maps, the 1000th is stored and the
      // 1001st refused.
      full = st.Step() &&
             (st.Int(0) + 1 > limits.maxStoredMaps || st.Int(1) + bytes > limits.maxStoredMapBytes);
    }
    if (full) {
      // The cap is checked first, then the address, then the player, and the first refusal ends
      // the checks. This one leaves retryAfterSeconds at 0.
      result.refused = Refusal::ServerFull;
    } else if (fitsHour(clientHour_, u.client, limits.addressBytesPerHour, Refusal::AddressQuota) &&
               (u.userId <= 0 ||
                fitsHour(userHour_, u.userId, limits.playerBytesPerHour, Refusal::PlayerQuota))) {
      Statement st(db_, addMap_);
      st.Bind(1, u.userId).Bind(2, u.claimedUid).Bind(3, u.mapId).Bind(4, u.ver).Bind(5, u.appVer);
      st.Bind(6, u.data).Bind(7, u.client).Bind(8, now).Bind(9, bytes).Step();
      result.row = sqlite3_last_insert_rowid(db_);
    }
    ExecSql(result.refused == Refusal::None ? "COMMIT" : "ROLLBACK");
  } catch (...) {
    // Left open, the transaction would make the next BEGIN on this connection fail. An error here
    // is dropped so that the first one is thrown on.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return result;
}

std::optional<StoredSave> SqliteStore::LoadSave(int64_t userId) {
  Statement st(db_, loadSave_);
  st.Bind(1, userId);
  if (!st.Step()) return std::nullopt;
  return StoredSave{st.Int(0), st.Text(1)};
}

bool SqliteStore::StoreSave(int64_t userId, int64_t ver, const std::string& data) {
  std::lock_guard lock(*writeLock_);
  Statement st(db_, storeSave_);
  st.Bind(1, userId).Bind(2, ver).Bind(3, data).Bind(4, rules::NowSeconds()).Step();
  // Zero when the upsert's WHERE kept a newer save.
  return sqlite3_changes(db_) > 0;
}

RateVerdict SqliteStore::TakeToken(const std::string& key, const RateRule& rule) {
  const double now = rules::NowSecondsPrecise();
  RateVerdict verdict;
  std::lock_guard lock(*writeLock_);
  ExecSql("BEGIN IMMEDIATE");
  try {
    // A key without a row has a full bucket.
    double tokens = rule.burst;
    {
      Statement st(db_, bucket_);
      st.Bind(1, key);
      if (st.Step()) tokens = rules::Refilled(st.Real(0), st.Real(1), now, rule);
    }
    // With a burst of 20, the first request of a key stores 19. A refusal writes nothing, so the
    // old count and stamp remain the base for the next refill.
    if (tokens >= 1.0) {
      Statement st(db_, takeToken_);
      st.Bind(1, key).Bind(2, tokens - 1.0).Bind(3, now).Step();
    } else {
      verdict = rules::Refused(tokens, rule);
    }
    // Counts this connection's calls, refused ones too. Deleting an old bucket gives its key a
    // full one, as for a new key.
    if (++takes_ % rules::PruneEveryTakes == 0) {
      Statement st(db_, pruneBuckets_);
      st.Bind(1, now - rules::FullAfterSeconds(rule)).Step();
    }
    ExecSql("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return verdict;
}

void SqliteStore::Ping() {
  Statement st(db_, ping_);
  // The row is not read; what matters is that Step throws when the query fails.
  st.Step();
}

}  // namespace srv
