#pragma once
// A hint shown once the player passes a distance, an entry of "msgList" in the level file.
#include <cstdint>
#include <string>

struct StageMsgInfo {
  // Id of a localised text.
  std::string text;
  // Road position (z) past which the message shows.
  int32_t distance = 0;
  // Seconds on screen.
  float ttl = 0;

  static void Fields(auto& self, auto& f) {
    f("text", self.text);
    f("distance", self.distance);
    f("ttl", self.ttl);
  }
};
