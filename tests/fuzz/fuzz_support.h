#pragma once
// What the fuzz targets share: the input as text, a check that stops the run, and a private
// folder for the files a target writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A property that failed: says which and aborts, so the fuzzer keeps the input.
void Require(bool ok, std::string_view what);
// The same, with the two texts that should have been equal.
void RequireEqual(const std::string& a, const std::string& b, std::string_view what);
void RequireEqual(const eng::Json& a, const eng::Json& b, std::string_view what);

// A fresh folder of this process (in /dev/shm where there is one: the game fsyncs every
// write), removed at exit. With a trailing "/".
const std::string& Folder();
// Removes everything in Folder() / sub.
void Empty(const std::string& sub);
// A copy of the build's package folder in Folder(), made once, with a trailing "/": a build
// running meanwhile rewrites the original.
const std::string& Package();

}  // namespace fuzz
