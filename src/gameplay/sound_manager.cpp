/*
 * Fills the game's named sound slots from one table. Init walks the table and loads each resource
 * as an object in the current scene, and players of a sound then go through the slot. A sound that
 * fails to load leaves its slot empty and a warning in the log, and the rest still load.
 */
#include "src/gameplay/sound_manager.h"

#include <array>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"

namespace {
using SM = SoundManager;
// Each row ties a slot to its name and its resource. Two rows may share a resource, as get_bullet
// and shoot do, and each still gets an instance of its own. Keep the size equal to the number of
// rows: too many rows do not compile, while too few leave an empty entry that Init would still
// write through.
const std::array<SM::Entry, 37> kTable{{
    {&SM::get_coin, "get_coin", "get_coin"},
    {&SM::get_bullet, "get_bullet", "shoot_m"},
    {&SM::impact, "impact", "impact"},
    {&SM::get_full_stack, "get_full_stack", SM::FullStackResource},
    {&SM::shoot, "shoot", "shoot_m"},
    {&SM::alarm_boss_prepare, "alarm_boss_prepare", "alarm"},
    {&SM::winner, "winner", "hit_victory"},
    {&SM::get_coin_sum, "get_coin_sum", "coin_b"},
    {&SM::count_5, "count_5", "countdown/count5"},
    {&SM::count_4, "count_4", "countdown/count4"},
    {&SM::count_3, "count_3", "countdown/count3"},
    {&SM::count_2, "count_2", "countdown/count2"},
    {&SM::count_1, "count_1", "countdown/count1"},
    {&SM::count_0, "count_0", "countdown/count0"},
    {&SM::power_up, "power_up", "powers/power_up"},
    {&SM::get_battery, "get_battery", "powers/get_battery"},
    {&SM::get_lup_jewel, "get_lup_jewel", "powers/get_lup_jewel"},
    {&SM::drop_lup_jewel, "drop_lup_jewel", "powers/drop_lup_jewel"},
    {&SM::level_complete, "level_complete", "music/level_complete"},
    {&SM::point_counter, "point_counter", "point_counter"},
    {&SM::point_counter_end, "point_counter_end", "point_counter_end"},
    {&SM::star_one, "star_one", "stars/star_one"},
    {&SM::star_two, "star_two", "stars/star_two"},
    {&SM::star_three, "star_three", "stars/star_three"},
    {&SM::high_score, "high_score", "stars/highscore"},
    {&SM::level_fail, "level_fail", "stars/level_fail"},
    {&SM::all_stars, "all_stars", "stars/all_stars"},
    {&SM::bot_start_move, "bot_start_move", "bot/bot_start_move"},
    {&SM::bot_move, "bot_move", "bot/engine"},
    {&SM::bot_stop, "bot_stop", "bot/bot_stop"},
    {&SM::go_fx, "go_fx", "go_fx"},
    {&SM::bot_moving, "bot_moving", "bot/bot_moving"},
    {&SM::bot_crash, "bot_crash", "bot/bot_crash"},
    {&SM::level_music, "level_music", "music/level_music"},
    {&SM::menu_music, "menu_music", "music/menu_music"},
    {&SM::boost_music, "boost_music", "music/boost_music"},
    {&SM::click_common, "click_common", "click_common"},
}};
}  // namespace

// Hands out the table itself, not a copy; it lives as long as the program.
const SoundManager::Entry* SoundManager::Table(size_t& count) {
  count = kTable.size();
  return kTable.data();
}

void SoundManager::Init() {
  for (const Entry& e : kTable) *e.slot = Load(e.resource);
}

void SoundManager::Play(const Src& s) {
  // An empty slot is silently skipped, so callers need not check whether the sound was loaded.
  if (eng::AudioSource* a = s.Get()) a->Play();
}

// Failures are thrown and caught inside this function, so a missing template, source or clip and
// an exception from the engine all end in the same warning and an empty result.
SoundManager::Src SoundManager::Load(const std::string& name) {
  try {
    eng::SceneObject* o = eng::Templates::Instantiate(name, eng::Engine::Current().scene());
    if (!o) throw std::runtime_error("no sound template named " + name);
    auto* src = o->GetComponentInChildren<eng::AudioSource>(true);
    if (!src || !src->clip) {
      // The instance is already in the scene, so it is removed before giving up. After that src
      // serves only as a null test to choose the message.
      o->scene().DestroyImmediate(*o);
      throw std::runtime_error(src ? "no sound clip " + name : "the template has no audio source");
    }
    return Src(src);
  } catch (const std::exception& e) {
    // The log says that the sound cannot be found and asks to check the path and whether the
    // prefab was created.
    eng::log::Warn("Не могу найти звук: " + name + ". exp: " + e.what());
    eng::log::Warn("Проверь путь. Создан ли префаб.");
    return {};
  }
}
