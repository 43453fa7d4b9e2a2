#pragma once
// The store in PostgreSQL: one database shared by every server in front of it.
#include <functional>
#include <string>
#include <vector>

#include "server/store/migrations.h"
#include "server/store/pg_connection.h"
#include "server/store/store.h"

namespace srv {

class PostgresStore final : public Store, public VersionStore {
public:
  using Exec = std::function<void(const std::string& sql)>;
  using MigrationList = std::function<std::vector<Migration>(const Exec&)>;

  // Connects and migrates; throws StorageError.
  explicit PostgresStore(const std::string& url);
  // The same with other migrations than the store's own (the tests' failing ones).
  PostgresStore(const std::string& url, const MigrationList& migrations);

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
  VersionStore* Versions() override { return this; }

  int64_t PublishVersion(const std::string& version,
                         const std::vector<VersionFile>& files) override;
  std::optional<int64_t> VersionGeneration(const std::string& version) override;
  std::vector<VersionFile> VersionFiles(const std::string& version, int64_t generation) override;

private:
  class Target;
  std::vector<Migration> OwnMigrations();
  void PrepareAll();
  // Runs the body in a transaction: committed when it returns true, else rolled back.
  template <class Body>
  void Transaction(Body&& body);

  PgConnection db_;
  unsigned takes_ = 0;
};

}  // namespace srv
