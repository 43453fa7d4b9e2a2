#pragma once
// Vibration. The SDL version (engine/platform/sdl) rumbles the first haptic device; where there
// is none (desktops, headless runs) it stays silent. The null twin only counts, so tests can
// see the requests.
#include <memory>

namespace eng {

class Haptics {
public:
  virtual ~Haptics() = default;
  // strength 0..1
  virtual void Vibrate(int milliseconds, float strength = 1.0f) = 0;
  virtual bool available() const = 0;

  // The installed service; a silent one until the program installs its own.
  static Haptics& Current();
  static void Install(std::unique_ptr<Haptics> haptics);
};

class NullHaptics : public Haptics {
public:
  void Vibrate(int milliseconds, float) override {
    ++requests;
    lastMilliseconds = milliseconds;
  }
  bool available() const override { return false; }
  int requests = 0;
  int lastMilliseconds = 0;
};

}  // namespace eng
