#pragma once
// One entry of the map item catalogue, "item_base.json".
#include <cstdint>
#include <string>

struct ItemInfo {
  // Catalogue key; level files name their items by it.
  std::string id;
  // A MAP_ITEM name: which template the factory clones.
  std::string prefab;
  // Shown by the editor when the item's tool is selected.
  std::string edname;
  // A MAP_ITEM_TYPE name: "JEWEL", "BATA", "COIN", "BULLET" or "BLOCK".
  std::string item_type;
  std::string desc;
  // "atlas#sprite": the editor tool button's icon.
  std::string ico;
  // Editor tool kit: "simp", "hor_mover", "lazer_2p" or "walk_ball".
  std::string tkit;
  // 1: left out of the editor and skipped when a level places it.
  int32_t UNDER_CONSTRUCT = 0;

  static void Fields(auto& self, auto& f) {
    f("id", self.id);
    f("prefab", self.prefab);
    f("edname", self.edname);
    f("item_type", self.item_type);
    f("desc", self.desc);
    f("ico", self.ico);
    f("tkit", self.tkit);
    f("UNDER_CONSTRUCT", self.UNDER_CONSTRUCT);
  }
};
