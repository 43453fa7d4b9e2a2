/*
 * Implements rumble, URI opening and the per-user folder on top of SDL. An Emscripten build takes
 * both factories from the browser versions and leaves the SDL classes out, while PrefPath is the
 * same in both builds. Missing hardware or a failed call shows up as available() being false, a
 * false return or an empty string.
 */
#include "engine/platform/sdl/sdl_services.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/sdl/browser_services.h"

namespace eng::sdl {

#ifdef __EMSCRIPTEN__
// SDL has no haptics in the browser, and its URL opener knows neither store links nor
// "noopener".
std::unique_ptr<Haptics> CreateHaptics() { return CreateBrowserHaptics(); }
std::unique_ptr<UriOpener> CreateUriOpener() { return CreateBrowserUriOpener(); }
#else
namespace {

class SdlHaptics : public Haptics {
public:
  SdlHaptics() {
    // inited_ stays false here, so the destructor does not quit a subsystem this object never
    // started; SDL counts these calls in pairs.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    inited_ = true;
    // Stops at the first device that passes every rumble check; one that opens but fails a check
    // is closed again.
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
    // The device has to be closed before its subsystem shuts down.
    if (device_) SDL_HapticClose(device_);
    if (inited_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  void Vibrate(int milliseconds, float strength) override {
    if (!device_ || milliseconds <= 0) return;
    // SDL expects a strength from 0 to 1, so 1.5 plays as 1.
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

std::unique_ptr<Haptics> CreateHaptics() { return std::make_unique<SdlHaptics>(); }
std::unique_ptr<UriOpener> CreateUriOpener() { return std::make_unique<SdlUriOpener>(); }
#endif

std::string PrefPath(const std::string& organisation, const std::string& application) {
  char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!pref) return {};
  std::string path = pref;
  // SDL allocated the string, so SDL frees it, after the copy is made.
  SDL_free(pref);
  // The closing slash lets a caller append a file name directly.
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace eng::sdl
