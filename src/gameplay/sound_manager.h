#pragma once
// The round's sound table: one audio source per game sound, cloned into the round scene
// from the sound templates when a round starts. Entries read outside a round refer to
// sources that are gone; a Ref tests that.
#include <string>

#include "engine/object/object.h"

namespace eng {
class AudioSource;
}

class SoundManager {
public:
  using Src = eng::Ref<eng::AudioSource>;

  static inline Src get_coin, get_bullet, impact, get_full_stack, shoot, alarm_boss_prepare, winner,
      get_coin_sum;
  static inline Src count_5, count_4, count_3, count_2, count_1, count_0;
  static inline Src power_up, get_battery, get_lup_jewel, drop_lup_jewel;
  static inline Src level_complete, point_counter, point_counter_end;
  static inline Src star_one, star_two, star_three, high_score, level_fail, all_stars;
  static inline Src bot_start_move, bot_move, bot_stop, go_fx, bot_moving, bot_crash;
  static inline Src level_music, menu_music, boost_music, click_common;

  // The resource the full-stack jingle is loaded from.
  static constexpr const char* FullStackResource = "bonus_jingle";

  // Fills every entry; a sound that cannot be loaded leaves its entry empty.
  static void Init();
  // Plays an entry when it is there.
  static void Play(const Src& s);

  struct Entry {
    Src* slot;
    const char* entry;
    const char* resource;
  };
  static const Entry* Table(size_t& count);

private:
  static Src Load(const std::string& name);
};
