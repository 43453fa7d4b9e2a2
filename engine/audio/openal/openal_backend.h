#pragma once
// Sound output through OpenAL Soft: one AL source per playing voice (reused), one buffer per
// clip.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class OpenAlBackend : public AudioBackend {
public:
  // nullptr, with the reason, when no device or context can be opened.
  static std::unique_ptr<OpenAlBackend> Open(std::string& error);
  // The program's sound output: OpenAL, or where it finds no device the null backend after
  // one warning, so the game runs silent.
  static std::unique_ptr<AudioBackend> OpenOrSilent();
  ~OpenAlBackend() override;

  const char* name() const override { return "openal"; }
  void Start(int voice, const std::shared_ptr<AudioClip>& clip, float offset,
             const VoiceParams& p) override;
  void Set(int voice, const VoiceParams& p) override;
  void Pause(int voice, bool paused) override;
  void Stop(int voice) override;
  void SetListenerVolume(float volume) override;

private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
