#pragma once
// monowheel-server publish: copies a package folder's "file_list.json" and the files it names
// into <content>/<version>, built aside and swapped in whole, or (with --db) into the shared
// store's versions in one transaction. A package with a file missing, not JSON, or with a
// configuration file the game would misread is refused whole, and the version served before
// stays.
#include <string>

#include "server/flags.h"

namespace srv {

struct PublishResult {
  bool ok = false;
  std::string message;  // what was published, or what is wrong
};

PublishResult Publish(const PublishFlags& flags);

}  // namespace srv
