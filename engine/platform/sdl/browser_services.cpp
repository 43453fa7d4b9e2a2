#include "engine/platform/sdl/browser_services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/log/log.h"
#include "engine/platform/browser_uri.h"

namespace {

EM_JS(int, mw_can_vibrate, (), { return typeof navigator.vibrate == "function" ? 1 : 0; });

EM_JS(void, mw_vibrate, (int milliseconds), { navigator.vibrate(milliseconds); });

// "noopener": the store's page gets no handle on the game's tab.
EM_JS(void, mw_open_tab, (const char* uri),
      { window.open(UTF8ToString(uri), "_blank", "noopener"); });

// A browser has no strength for a vibration, only its length.
class BrowserHaptics : public eng::Haptics {
public:
  void Vibrate(int milliseconds, float strength) override {
    if (available_ && milliseconds > 0 && strength > 0.0f) mw_vibrate(milliseconds);
  }
  bool available() const override { return available_; }

private:
  bool available_ = mw_can_vibrate() != 0;
};

class BrowserUriOpener : public eng::UriOpener {
public:
  bool Open(const std::string& uri) override {
    std::string page = eng::BrowserUri(uri);
    if (page.empty()) {
      eng::log::Warn("Platform> no browser page for " + uri);
      return false;
    }
    // With "noopener" window.open answers nothing, blocked or not.
    mw_open_tab(page.c_str());
    return true;
  }
};

}  // namespace

namespace eng::sdl {

std::unique_ptr<Haptics> CreateBrowserHaptics() { return std::make_unique<BrowserHaptics>(); }

std::unique_ptr<UriOpener> CreateBrowserUriOpener() { return std::make_unique<BrowserUriOpener>(); }

}  // namespace eng::sdl
#endif
