#pragma once
// Plays the audio sources through the backend the program gives it: OpenAL Soft
// (engine/audio/openal), or the headless null backend (no device). Both keep the same
// timing, driven by the real frame time in the audio phase (after physics, before the
// updates), so a sound started during frame N has advanced one frame when frame N+1's
// updates run.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine_system.h"
#include "engine/object/object.h"

namespace eng {

class AudioSystem : public EngineSystem {
public:
  // No backend: the headless one.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();
  static void WarnMissing();

  const char* backendName() const { return backend_->name(); }
  size_t playingCount() const;

  SystemOrder order() const override { return SystemOrder::Audio; }
  void OnAudio(Engine& engine) override;
  // Moves every playing source on by dt real seconds.
  void Advance(float dt);

  void StartVoice(AudioSource& s);
  void StopVoice(AudioSource& s);
  void PauseVoice(AudioSource& s, bool paused);

private:
  VoiceParams Params(const AudioSource& s) const;

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Ref<AudioSource>> playing_;
  int nextVoice_ = 1;
  float listenerVolume_ = -1;
  AudioSystem* previous_ = nullptr;
};

}  // namespace eng
