#pragma once
// The store in a SQLite file: the default, for one server on one machine.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/migrations.h"
#include "server/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace srv {

class SqliteStore final : public Store {
public:
  // Runs one statement of SQL on the connection (what a migration is made of).
  using Exec = std::function<void(const std::string& sql)>;
  using MigrationList = std::function<std::vector<Migration>(const Exec&)>;

  // Opens (and on first use creates) the database and migrates it; throws StorageError.
  explicit SqliteStore(const std::string& path);
  // The same with other migrations than the store's own (the tests' failing ones).
  SqliteStore(const std::string& path, const MigrationList& migrations);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int64_t AddPlayer(const std::string& name, const std::string& googleId,
                    const std::string& tokenHash) override;
  int64_t FindPlayer(const std::string& googleId) override;
  std::optional<std::string> TokenHash(int64_t userId) override;
  std::vector<int64_t> MapList(int64_t userId) override;
  MapAdded AddMap(const MapUpload& upload, const UploadLimits& limits) override;
  std::optional<StoredSave> LoadSave(int64_t userId) override;
  bool StoreSave(int64_t userId, int64_t ver, const std::string& data) override;
  RateVerdict TakeToken(const std::string& key, const RateRule& rule) override;
  void Ping() override;

private:
  std::vector<Migration> OwnMigrations();
  bool HasColumn(const char* table, const char* column);
  class Statement;
  class Target;
  void ExecSql(const std::string& sql);
  void SetWal();
  sqlite3_stmt* Prepare(const char* sql);
  void PrepareAll();

  sqlite3* db_ = nullptr;
  // Writers to the same file in this process queue here: SQLite's own busy handler sleeps
  // between retries (up to 100 ms a time), which gave 4 busy workers a 1 s tail.
  std::shared_ptr<std::mutex> writeLock_;
  std::vector<sqlite3_stmt*> prepared_;  // finalised with the connection
  sqlite3_stmt* addPlayer_ = nullptr;
  sqlite3_stmt* findPlayer_ = nullptr;
  sqlite3_stmt* tokenHash_ = nullptr;
  sqlite3_stmt* mapList_ = nullptr;
  sqlite3_stmt* addMap_ = nullptr;
  sqlite3_stmt* mapUsage_ = nullptr;
  sqlite3_stmt* clientHour_ = nullptr;
  sqlite3_stmt* userHour_ = nullptr;
  sqlite3_stmt* loadSave_ = nullptr;
  sqlite3_stmt* storeSave_ = nullptr;
  sqlite3_stmt* takeToken_ = nullptr;
  sqlite3_stmt* bucket_ = nullptr;
  sqlite3_stmt* pruneBuckets_ = nullptr;
  sqlite3_stmt* ping_ = nullptr;
  unsigned takes_ = 0;
};

}  // namespace srv
