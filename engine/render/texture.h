#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the top). The GL backend uploads it
// on first use and again whenever `version` changes.
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;
  bool linearFilter = true;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
