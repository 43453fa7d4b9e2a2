#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/haptics.h"
#include "engine/platform/uri_opener.h"

namespace eng {
namespace {

std::unique_ptr<Haptics>& HapticsSlot() {
  static std::unique_ptr<Haptics> h = std::make_unique<NullHaptics>();
  return h;
}

std::unique_ptr<UriOpener>& UriSlot() {
  static std::unique_ptr<UriOpener> u = std::make_unique<NullUriOpener>();
  return u;
}

class SdlHaptics : public Haptics {
public:
  SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    inited_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        device_ = h;
        log::Info(std::string("Platform> haptics: ") + SDL_HapticName(i));
      } else if (h)
        SDL_HapticClose(h);
    }
  }
  ~SdlHaptics() override {
    if (device_) SDL_HapticClose(device_);
    if (inited_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  void Vibrate(int milliseconds, float strength) override {
    if (!device_ || milliseconds <= 0) return;
    SDL_HapticRumblePlay(device_, std::clamp(strength, 0.0f, 1.0f), Uint32(milliseconds));
  }
  bool available() const override { return device_ != nullptr; }

private:
  bool inited_ = false;
  SDL_Haptic* device_ = nullptr;
};

class SdlUriOpener : public UriOpener {
public:
  bool Open(const std::string& uri) override {
    if (uri.empty()) return false;
    if (SDL_OpenURL(uri.c_str()) != 0) {
      log::Warn("Platform> cannot open " + uri + ": " + SDL_GetError());
      return false;
    }
    return true;
  }
};

}  // namespace

Haptics& Haptics::Current() { return *HapticsSlot(); }
void Haptics::Install(std::unique_ptr<Haptics> h) {
  HapticsSlot() = h ? std::move(h) : std::make_unique<NullHaptics>();
}
std::unique_ptr<Haptics> CreateSdlHaptics() { return std::make_unique<SdlHaptics>(); }

UriOpener& UriOpener::Current() { return *UriSlot(); }
void UriOpener::Install(std::unique_ptr<UriOpener> u) {
  UriSlot() = u ? std::move(u) : std::make_unique<NullUriOpener>();
}
bool NullUriOpener::Open(const std::string& uri) {
  log::Info("Platform> open " + uri + " (no system handler in this run)");
  opened.push_back(uri);
  return false;
}
std::unique_ptr<UriOpener> CreateSdlUriOpener() { return std::make_unique<SdlUriOpener>(); }

}  // namespace eng
