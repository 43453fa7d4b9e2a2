#pragma once
// The player's save record, "save_file.json". Field order is the file's key order; every
// field is always written, and absent keys read as these defaults, so older files load.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct UserStatInfo {
  // A count of the record plus `by` (0 or more). The file may hold any number its field
  // holds, so a count at the top of the range stays there instead of overflowing.
  static int32_t CountUp(int32_t count, int32_t by = 1) {
    constexpr int32_t Top = std::numeric_limits<int32_t>::max();
    return by > 0 && count > Top - by ? Top : count + by;
  }

  // Result of one stage.
  struct SMapRes {
    int64_t id = 0;  // the stage's map id
    int64_t ver = 0;
    int32_t run_count = 0;
    int32_t restart_count = 0;
    int32_t max_coin = 0;
    int32_t max_jewel = 0;
    int32_t max_star = 0;
    // Wins of this stage; above 0 means completed.
    int32_t is_complete = 0;

    static void Fields(auto& self, auto& f) {
      f("id", self.id);
      f("ver", self.ver);
      f("run_count", self.run_count);
      f("restart_count", self.restart_count);
      f("max_coin", self.max_coin);
      f("max_jewel", self.max_jewel);
      f("max_star", self.max_star);
      f("is_complete", self.is_complete);
    }
  };

  int64_t user_id = 0;
  int32_t app_version = 0;
  int32_t cfg_version = 0;
  int32_t use_dao_control = 0;
  int32_t use_vibro = 1;
  int32_t use_sound = 1;
  std::string player_name;
  // Raised by one before every write of the file.
  int32_t ver = 0;
  int32_t run_app = 0;
  int32_t run_editor = 0;
  int32_t time_app = 0;
  int32_t time_editor = 0;
  int32_t total_distance = 0;
  int32_t total_distance_round = 0;
  int32_t total_distance_editor = 0;
  int32_t total_coins = 0;
  int32_t total_jewels = 0;
  int32_t total_box = 0;
  int32_t tutor_complete = 0;
  std::vector<SMapRes> map_result;
  std::vector<int32_t> user_maps = std::vector<int32_t>(5, 0);

  static void Fields(auto& self, auto& f) {
    f("user_id", self.user_id);
    f("app_version", self.app_version);
    f("cfg_version", self.cfg_version);
    f("use_dao_control", self.use_dao_control);
    f("use_vibro", self.use_vibro);
    f("use_sound", self.use_sound);
    f("player_name", self.player_name);
    f("ver", self.ver);
    f("run_app", self.run_app);
    f("run_editor", self.run_editor);
    f("time_app", self.time_app);
    f("time_editor", self.time_editor);
    f("total_distance", self.total_distance);
    f("total_distance_round", self.total_distance_round);
    f("total_distance_editor", self.total_distance_editor);
    f("total_coins", self.total_coins);
    f("total_jewels", self.total_jewels);
    f("total_box", self.total_box);
    f("tutor_complete", self.tutor_complete);
    f("map_result", self.map_result);
    f("user_maps", self.user_maps);
  }
};
