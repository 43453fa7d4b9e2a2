/*
 * Apply() reads the saved flag when called, so a later change needs another call to be heard.
 */
#include "src/ui/sound_setting.h"

#include "engine/audio/audio_listener.h"
#include "src/config/conf_db.h"

namespace SoundSetting {

bool IsOn() { return ConfDB::stat.use_sound == 1; }

void Apply() { eng::AudioListener::SetVolume(IsOn() ? 1.0f : 0.0f); }

}  // namespace SoundSetting
