#pragma once
// The boss of a stage, carried by the level file under "bossInfo".
#include <string>
#include <vector>

// A decoration of the boss ring: the name of a template cloned onto it.
struct CBrona {
  std::string mtype = "nondef";

  static void Fields(auto& self, auto& f) { f("mtype", self.mtype); }
};

struct BossInfo {
  // Health per ball: the ring starts with 1 + hp * balls.
  float hp = 0;
  float regenPeriod = 2;
  float regenPcnt = 0.08f;
  float regenAddon = 0;
  std::vector<CBrona> brona;

  static void Fields(auto& self, auto& f) {
    f("hp", self.hp);
    f("regenPeriod", self.regenPeriod);
    f("regenPcnt", self.regenPcnt);
    f("regenAddon", self.regenAddon);
    f("brona", self.brona);
  }
};
