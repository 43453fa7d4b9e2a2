#pragma once
// The package folder the build lays out beside the program: the shipped files plus what the
// build generates (sprite atlas, sounds, font), as a player's copy has them.
#include <string>

namespace testsupport {

// With a trailing "/".
const std::string& ShippedDir();
// A shipped file's bytes; empty when it is missing.
std::string ReadShipped(const std::string& name);
// The shipped level file with the farthest finish line, read as a round reads it (so the
// game's folders must be set).
std::string LongestShippedStage();

}  // namespace testsupport
