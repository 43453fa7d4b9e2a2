#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

namespace eng {

AudioSource::~AudioSource() {
  // Scenes torn down without callbacks still silence their sources.
  if (playing_)
    if (AudioSystem* sys = AudioSystem::Current()) sys->StopVoice(*this);
}

void AudioSource::Play() {
  // An inactive source stays silent, as it would be stopped by its deactivation anyway.
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem* sys = AudioSystem::Current();
  if (!sys) {
    AudioSystem::WarnMissing();
    return;
  }
  sys->StartVoice(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  if (AudioSystem* sys = AudioSystem::Current())
    sys->StopVoice(*this);
  else
    playing_ = paused_ = false;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (AudioSystem* sys = AudioSystem::Current()) sys->PauseVoice(*this, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (AudioSystem* sys = AudioSystem::Current()) sys->PauseVoice(*this, false);
}

float AudioSource::remaining() const {
  if (!playing_ || !clip) return 0;
  return (clip->length() - time_) / ClampPitch(pitch);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
