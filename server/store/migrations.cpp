#include "server/store/migrations.h"

#include "server/store/store.h"

namespace srv {

void Migrate(MigrationTarget& target, const std::vector<Migration>& migrations) {
  const int known = migrations.empty() ? 0 : migrations.back().version;
  // One transaction per migration: a later one failing keeps the earlier ones. The version is
  // read again in each, as another server may have moved it meanwhile.
  for (const Migration& m : migrations) {
    target.Begin();
    int at = 0;
    try {
      at = target.SchemaVersion();
    } catch (...) {
      target.Rollback();
      throw;
    }
    if (at > known) {
      target.Rollback();
      throw StorageError("the database's schema version " + std::to_string(at) +
                         " is newer than this server knows (" + std::to_string(known) +
                         "): run a newer server");
    }
    if (at >= m.version) {
      target.Commit();
      continue;
    }
    try {
      m.apply();
      target.SetSchemaVersion(m.version);
      target.Commit();
    } catch (const std::exception& e) {
      target.Rollback();
      throw StorageError("migration " + std::to_string(m.version) + " (" + m.what +
                         ") failed and left the database as it was: " + e.what());
    }
  }
}

}  // namespace srv
