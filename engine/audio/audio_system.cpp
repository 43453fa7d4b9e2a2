/*
 * Keeps the playback clock of the audio sources and passes their state to a backend. StartVoice
 * gives a source a fresh voice number and lists it in playing_; Advance then moves its clock,
 * wraps or ends it, and sends its current settings. The end of a clip is judged from this clock,
 * not by asking the backend. StopVoice leaves the entry in the list for the next Advance to drop.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace eng {
namespace {
AudioSystem* gCurrent = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      previous_(gCurrent) {
  gCurrent = this;
}

AudioSystem::~AudioSystem() {
  // Sources can outlive the system, so their flags are cleared here; otherwise they would go on
  // reporting that they play.
  for (auto& r : playing_)
    if (AudioSource* s = r.Get()) {
      backend_->Stop(s->voice_);
      s->playing_ = s->paused_ = false;
    }
  playing_.clear();
  backend_.reset();
  if (gCurrent == this) gCurrent = previous_;
}

AudioSystem* AudioSystem::Current() { return gCurrent; }

void AudioSystem::WarnMissing() {
  static bool told = false;
  if (!told) log::Error("Audio> no audio system: add eng::AudioSystem to the engine first");
  told = true;
}

size_t AudioSystem::playingCount() const {
  return size_t(std::count_if(playing_.begin(), playing_.end(),
                              [](const Ref<AudioSource>& r) { return r && r->playing_; }));
}

VoiceParams AudioSystem::Params(const AudioSource& s) const {
  return {s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f), AudioSource::ClampPitch(s.pitch),
          s.loop};
}

void AudioSystem::OnAudio(Engine& engine) { Advance(engine.time().unscaledDeltaTime); }

void AudioSystem::Advance(float dt) {
  // listenerVolume_ starts at -1, outside the listener's range of 0..1, so the first call always
  // sends the volume.
  if (AudioListener::volume() != listenerVolume_) {
    listenerVolume_ = AudioListener::volume();
    backend_->SetListenerVolume(listenerVolume_);
  }
  for (auto& r : playing_) {
    AudioSource* s = r.Get();
    if (!s || !s->playing_) continue;
    if (!s->paused_) {
      float len = s->clip ? s->clip->length() : 0;
      s->time_ += dt * AudioSource::ClampPitch(s->pitch);
      // Frame deltas summed in floats fall a hair short of a round length.
      if (s->time_ >= len - 1e-4f) {
        if (s->loop && len > 0) {
          // The overshoot carries into the next pass: 2.05 s in a 2 s clip goes on from 0.05 s.
          s->time_ = std::fmod(s->time_, len);
        } else {
          s->time_ = 0;
          s->playing_ = false;
          backend_->Stop(s->voice_);
          continue;
        }
      }
    }
    backend_->Set(s->voice_, Params(*s));
  }
  playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                [](const Ref<AudioSource>& r) { return !r || !r->playing_; }),
                 playing_.end());
  backend_->EndFrame();
}

void AudioSystem::StartVoice(AudioSource& s) {
  if (s.playing_) backend_->Stop(s.voice_);
  s.voice_ = nextVoice_++;
  s.playing_ = true;
  s.paused_ = false;
  s.time_ = 0;
  backend_->Start(s.voice_, s.clip, 0, Params(s));
  Ref<AudioSource> ref(&s);
  // A source stopped and started again between two frames is still listed; a second entry would
  // advance its clock twice per frame.
  if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
}

void AudioSystem::StopVoice(AudioSource& s) {
  if (!s.playing_) return;
  backend_->Stop(s.voice_);
  s.playing_ = s.paused_ = false;
  s.time_ = 0;
}

void AudioSystem::PauseVoice(AudioSource& s, bool paused) { backend_->Pause(s.voice_, paused); }

}  // namespace eng
