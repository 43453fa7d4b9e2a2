/*
 * Starts the music and the hum together, then retunes the hum every frame from the current model's
 * speed. Game over sets a flag that ends the updates for good, so the sounds cannot be started
 * again after they stop.
 */
#include "src/gameplay/round_sounds.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/sound_manager.h"

float RoundSounds::HumPitch(float speed, float cruiseSpeed) {
  if (cruiseSpeed <= 0) return IdlePitch;
  // At cruising speed the pitch is 1.1; at twice that it would be 1.6 and is cut to 1.4. A
  // negative speed counts as standing.
  float p = IdlePitch + CruisePitchAdd * std::max(speed, 0.0f) / cruiseSpeed;
  return std::min(p, MaxPitch);
}

void RoundSounds::Start() {
  BroadCastMessage::Eve().OnGameOver.AddListener(this, [this](bool) {
    over_ = true;
    Stop();
  });
}

void RoundSounds::Update() {
  if (over_) return;
  eng::AudioSource* hum = SoundManager::bot_moving.Get();
  if (!started_) {
    // The table is filled by the round's Game when it starts; wait for it.
    eng::AudioSource* music = SoundManager::level_music.Get();
    // Either source is enough to begin, and the start happens once for both.
    if (!music && !hum) return;
    started_ = true;
    if (hum) hum->volume = HumVolume;
    for (eng::AudioSource* s : {music, hum})
      if (s) {
        s->loop = true;
        s->Play();
      }
  }
  if (!hum) return;
  float speed = 0;
  if (GameContext* ctx = GameContext::Instance)
    if (IPlayerModel* p = ctx->PlayerModel.Get()) speed = p->levelSpeed();
  // Whichever model rides, its cruising speed is the configuration's.
  hum->pitch = HumPitch(speed, ConfDB::bot.BaseSpeed);
}

void RoundSounds::OnDestroy() { Stop(); }

void RoundSounds::Stop() {
  for (const SoundManager::Src* s : {&SoundManager::level_music, &SoundManager::bot_moving})
    if (eng::AudioSource* a = s->Get()) a->Stop();
}
