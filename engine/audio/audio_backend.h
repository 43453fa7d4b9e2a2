#pragma once
// What the audio system asks of a sound output. Voices are numbered by the system; the
// null backend keeps no state at all.
#include <memory>

namespace eng {

class AudioClip;

struct VoiceParams {
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
};

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts a voice on a clip at an offset in seconds.
  virtual void Start(int voice, const std::shared_ptr<AudioClip>& clip, float offset,
                     const VoiceParams& p) = 0;
  virtual void Set(int voice, const VoiceParams& p) = 0;
  virtual void Pause(int voice, bool paused) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetListenerVolume(float volume) = 0;
  // Once per frame, after the voices were updated.
  virtual void EndFrame() {}
};

class NullAudioBackend : public AudioBackend {
public:
  const char* name() const override { return "headless"; }
  void Start(int, const std::shared_ptr<AudioClip>&, float, const VoiceParams&) override {}
  void Set(int, const VoiceParams&) override {}
  void Pause(int, bool) override {}
  void Stop(int) override {}
  void SetListenerVolume(float) override {}
};

}  // namespace eng
