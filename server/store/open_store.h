#pragma once
// What --db names: a postgresql:// (or postgres://) URL, else the path of a SQLite file.
#include <memory>
#include <string>
#include <string_view>

#include "server/store/store.h"

namespace srv {

bool IsPostgresUrl(std::string_view db);

// A connection to the store, its schema created or brought up to date; throws StorageError.
std::unique_ptr<Store> OpenStore(const std::string& db);

// The database named for a log line: a URL's password is never shown.
std::string DescribeDb(const std::string& db);

}  // namespace srv
