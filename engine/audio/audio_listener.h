#pragma once
// The engine-wide output volume (0..1): the settings menu turns sound on and off with it.
namespace eng {

class AudioListener {
public:
  static float volume() { return volume_; }
  static void SetVolume(float v) { volume_ = v < 0 ? 0 : v > 1 ? 1 : v; }

private:
  static inline float volume_ = 1;
};

}  // namespace eng
