#pragma once
// Stage bundles, "bundle.json": {"bundles": [BundleInfo...]}. Only the first bundle is
// played.
#include <cstdint>
#include <string>
#include <vector>

struct BundleInfo {
  struct BundleMapInfo {
    // The stage's number as the player sees it.
    int32_t num = 0;
    // Names the level file ("<map_id>.json") and the stage's result entry.
    int64_t map_id = 0;

    static void Fields(auto& self, auto& f) {
      f("num", self.num);
      f("map_id", self.map_id);
    }
  };

  std::string desc;
  int32_t num = 0;
  std::vector<BundleMapInfo> maps;

  static void Fields(auto& self, auto& f) {
    f("desc", self.desc);
    f("num", self.num);
    f("maps", self.maps);
  }
};

// The whole file.
struct BundleList {
  std::vector<BundleInfo> bundles;

  static void Fields(auto& self, auto& f) { f("bundles", self.bundles); }
};
