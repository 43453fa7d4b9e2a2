/*
 * Hides itself on waking; each value reported later is added to a running total, which is written
 * out with a sound.
 */
#include "src/ui/wdg_coin_count.h"

#include <string>

#include "engine/object/scene_object.h"
#include "src/gameplay/sound_manager.h"

void Wdg_CoinCount::Awake() { sceneObject().SetActive(false); }

void Wdg_CoinCount::OnChangeCoin(int32_t val) {
  total += val;
  if (coinCount) coinCount->text = std::to_string(total);
  SoundManager::Play(SoundManager::get_coin_sum);
}
