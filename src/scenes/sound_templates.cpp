/*
 * Turns each distinct resource in the sound table into a template that creates an object with a
 * ready audio source.
 */
#include "src/scenes/sound_templates.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/gameplay/sound_manager.h"

namespace SoundTemplates {

void Register() {
  size_t n = 0;
  const SoundManager::Entry* table = SoundManager::Table(n);
  for (size_t i = 0; i < n; ++i) {
    std::string res = table[i].resource;
    // Table rows may share a resource; the first one registers it and the rest are skipped, as are
    // repeated calls.
    if (eng::Templates::Has(res)) continue;
    // The lambda copies the name, since it runs long after this loop's string is gone.
    eng::Templates::Register(
        res, [res](eng::Scene& s, eng::SceneObject* parent) -> eng::SceneObject& {
          eng::SceneObject& o = s.CreateObject("snd " + res, parent);
          auto& src = o.AddComponent<eng::AudioSource>();
          src.clip = eng::AudioClip::Load(res);
          src.playOnAwake = false;
          // Music and the engine's hum loop; the game's other sounds are one-shots.
          src.loop = (res.rfind("music/", 0) == 0 && res != "music/level_complete") ||
                     res == "bot/bot_moving";
          return o;
        });
  }
}

}  // namespace SoundTemplates
