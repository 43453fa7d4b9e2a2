#pragma once
// The server's database: players, their saves and every uploaded level, in SQLite.
// One Storage is one connection with its prepared statements; use it from one thread at a
// time (StoragePool gives each worker thread its own).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/upload_limits.h"

struct sqlite3;
struct sqlite3_stmt;

namespace srv {

class StorageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct StoredSave {
  int64_t ver = 0;
  std::string data;  // compact JSON text of the save record
};

struct MapUpload {
  int64_t userId = 0;      // proven by the token, else 0
  int64_t claimedUid = 0;  // the envelope's "uid" as sent
  int64_t mapId = 0;
  int64_t ver = 0;
  int64_t appVer = 0;
  std::string data;  // compact JSON text of the level
  std::string client;
};

struct MapAdded {
  enum class Refusal { None, AddressQuota, PlayerQuota, ServerFull };
  Refusal refused = Refusal::None;
  int64_t row = 0;            // when stored
  int retryAfterSeconds = 0;  // with a quota: until the oldest upload counted leaves the hour
};

class Storage {
public:
  // Opens (and on first use creates) the database; throws StorageError.
  explicit Storage(const std::string& path);
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  int64_t AddPlayer(const std::string& name, const std::string& googleId,
                    const std::string& tokenHash);
  // The first player registered with the platform id; 0 when there is none.
  int64_t FindPlayer(const std::string& googleId);
  std::optional<std::string> TokenHash(int64_t userId);
  // Distinct map ids the player uploaded, in the order of their first upload.
  std::vector<int64_t> MapList(int64_t userId);

  // Every upload is a new row, unless it would pass the sender's hourly quota (its address,
  // and its player when proven) or the cap on all stored levels. The check and the row are
  // one transaction, so uploads at the same moment cannot both slip under a limit.
  MapAdded AddMap(const MapUpload& upload, const UploadLimits& limits);

  std::optional<StoredSave> LoadSave(int64_t userId);
  // Stores the save unless the stored one has a higher version; answers whether it stored.
  bool StoreSave(int64_t userId, int64_t ver, const std::string& data);

private:
  class Statement;
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  void AddMapBytesColumn();

  sqlite3* db_ = nullptr;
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
};

// One connection per worker thread, opened on the thread's first use.
class StoragePool {
public:
  explicit StoragePool(std::string path);
  // Throws StorageError when a new connection cannot be opened.
  Storage& Local();

private:
  uint64_t id_;  // tells pools apart in the per-thread table, even at a reused address
  std::string path_;
  std::mutex mu_;
  std::vector<std::unique_ptr<Storage>> connections_;
};

}  // namespace srv
