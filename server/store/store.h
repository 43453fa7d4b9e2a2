#pragma once
// The server's store: players, their saves, every uploaded level, the rate-limit buckets and
// (in a shared store) the published versions. Two kinds stand behind it: SQLite in a file for
// one server, PostgreSQL for several servers sharing one database.
//
// A Store is one connection with its prepared statements; use it from one thread at a time
// (StorePool gives each worker thread its own). Every call is one transaction and returns
// only after its commit; failures throw StorageError.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/store/upload_limits.h"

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

// A token bucket: `burst` requests at once, refilled at `perSecond`.
struct RateRule {
  double burst = 20;
  double perSecond = 0.5;
};

struct RateVerdict {
  bool allowed = true;
  int retryAfterSeconds = 0;  // when refused: until the next token, at least 1
};

// One file of a published version, as served.
struct VersionFile {
  std::string name;  // "file_list.json", "item_base.json", ...
  std::string data;
  std::string etag;  // the quoted entity tag, made when published
};

// The published versions a shared store keeps, so every server serves the same files.
class VersionStore {
public:
  virtual ~VersionStore() = default;
  // Replaces the version's files in one transaction; answers its new generation.
  virtual int64_t PublishVersion(const std::string& version,
                                 const std::vector<VersionFile>& files) = 0;
  // The version's current generation; none when it was never published here.
  virtual std::optional<int64_t> VersionGeneration(const std::string& version) = 0;
  // Every file of that generation of the version, read in one snapshot; empty when that
  // generation has been replaced since.
  virtual std::vector<VersionFile> VersionFiles(const std::string& version, int64_t generation) = 0;
};

class Store {
public:
  virtual ~Store() = default;

  virtual int64_t AddPlayer(const std::string& name, const std::string& googleId,
                            const std::string& tokenHash) = 0;
  // The first player registered with the platform id; 0 when there is none.
  virtual int64_t FindPlayer(const std::string& googleId) = 0;
  virtual std::optional<std::string> TokenHash(int64_t userId) = 0;
  // Distinct map ids the player uploaded, in the order of their first upload.
  virtual std::vector<int64_t> MapList(int64_t userId) = 0;

  // Every upload is a new row, unless it would pass the sender's hourly quota (its address,
  // and its player when proven) or the cap on all stored levels. The check and the row are
  // one transaction, serialised with every other upload to the same store, so uploads at the
  // same moment cannot both slip under a limit, whichever server they reach.
  virtual MapAdded AddMap(const MapUpload& upload, const UploadLimits& limits) = 0;

  virtual std::optional<StoredSave> LoadSave(int64_t userId) = 0;
  // Stores the save unless the stored one has a higher version; answers whether it stored.
  virtual bool StoreSave(int64_t userId, int64_t ver, const std::string& data) = 0;

  // Takes one token from the key's bucket, counted in the store, so that servers sharing it
  // share the limit.
  virtual RateVerdict TakeToken(const std::string& key, const RateRule& rule) = 0;

  // Throws StorageError unless the store answers (the health check).
  virtual void Ping() = 0;

  // The published versions, when this kind of store keeps them; else none.
  virtual VersionStore* Versions() { return nullptr; }
};

}  // namespace srv
