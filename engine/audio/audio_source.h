#pragma once
// A sound player on an object. The audio system times playback on the engine's real frame
// clock, so isPlaying turns false after the clip's length divided by the pitch with or
// without a sound device. Deactivating or destroying the object stops it; playOnAwake plays
// the clip whenever the source is enabled.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/object/component.h"

namespace eng {

class AudioSource : public Component {
public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1; larger values play at 1
  float pitch = 1;   // speed and pitch together; kept within 0.01..10
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  // From the start of the clip; does nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  // Seconds left at the current pitch (0 when stopped; endless loops answer the current pass).
  float remaining() const;

  void OnEnable() override;
  void OnDisable() override;

  static float ClampPitch(float p) { return p < 0.01f ? 0.01f : p > 10 ? 10 : p; }

private:
  friend class AudioSystem;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  int voice_ = 0;
};

}  // namespace eng
