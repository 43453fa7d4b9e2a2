#pragma once
// The package folder the build lays out beside the program: the shipped files plus what the
// build generates (sprite atlas, sounds, font), as a player's copy has them.
#include <string>

#include "support/temp_dir.h"

namespace testsupport {

// With a trailing "/".
const std::string& ShippedDir();
// A shipped file's bytes; empty when it is missing.
std::string ReadShipped(const std::string& name);
// The game's folders for a run on the shipped files: a fresh data folder holding a copy of
// them, as a first run copies them, and the package folder itself; both put back at the end.
class ShippedFolders {
public:
  ShippedFolders();
  ~ShippedFolders();
  ShippedFolders(const ShippedFolders&) = delete;
  ShippedFolders& operator=(const ShippedFolders&) = delete;
  TempDir data;

private:
  std::string oldData_, oldPackage_;
};

// The shipped level file with the farthest finish line, read as a round reads it (so the
// game's folders must be set).
std::string LongestShippedStage();

}  // namespace testsupport
