/*
 * Answers two round events with sound, vibration and confetti. Both listeners are registered in
 * Start and look up the sound source, player and context when the event arrives, so a missing one
 * is skipped or replaced by a default.
 */
#include "src/gameplay/fx_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/random/random.h"
#include "src/core/event/game_event_system.h"
#include "src/core/m_task.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/sound_manager.h"
#include "src/services/vibrator_wrapper.h"

void FxManager::Start() {
  Eve().OnPlayerShot.AddListener(this, [](PlayerShot shot) {
    if (shot.isMissShot) return;
    if (eng::AudioSource* s = SoundManager::shoot.Get()) {
      s->pitch = eng::Random::Range(0.7f, 1.0f);
      s->volume = eng::Random::Range(0.7f, 1.0f);
      s->Play();
    }
  });
  Eve().OnBossKilled.AddListener(this, [this](EmtyDataPtr) {
    // The task touches no component state, so it needs no owner to be bound to.
    MTask::Run(1.0f, [] { VibratorWrapper::Vibrate(350); });
    SoundManager::Play(SoundManager::winner);
    IPlayerModel* p = bot();
    // Without a player the confetti appears at z = 0; without a context the road height counts as
    // 0, which leaves y at 11.
    float z = p ? p->position().z : 0.0f;
    float y = (di() ? di()->GetUpOffset(z) : 0.0f) + 11.0f;
    if (eng::SceneObject* c = eng::Templates::Instantiate(fx_confetti_shower_rainbow, scene()))
      c->transform().SetPosition({0, y, z});
  });
}
