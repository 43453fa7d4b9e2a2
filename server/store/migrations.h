#pragma once
// Schema versions: each store keeps the number of the last migration it took in a table of
// one row, and a server brings the schema up to date as it opens the store. Every migration
// runs in a transaction of its own with the number's update, so one that fails leaves the
// database as it was before it.
#include <functional>
#include <string>
#include <vector>

namespace srv {

struct Migration {
  int version;       // 1, 2, ... in order
  std::string what;  // for the error text
  std::function<void()> apply;
};

// What the runner needs of a store's connection.
class MigrationTarget {
public:
  virtual ~MigrationTarget() = default;
  // Starts a transaction that holds off other servers migrating the same database, and
  // makes the version table when there is none.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // Inside the transaction: the version taken so far (0 for a new database).
  virtual int SchemaVersion() = 0;
  virtual void SetSchemaVersion(int version) = 0;
};

// Takes every migration past the database's version; throws StorageError naming the one that
// failed, or when the database is newer than the migrations this server knows.
void Migrate(MigrationTarget& target, const std::vector<Migration>& migrations);

}  // namespace srv
