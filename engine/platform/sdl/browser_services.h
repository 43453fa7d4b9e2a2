#pragma once
// The device services of the browser build: vibration through navigator.vibrate, links
// opened in a new tab. CreateHaptics and CreateUriOpener hand these out there.
#include <memory>

#include "engine/platform/haptics.h"
#include "engine/platform/uri_opener.h"

namespace eng::sdl {

std::unique_ptr<Haptics> CreateBrowserHaptics();
// A store link opens the store's web page (BrowserUri); script and unknown links nothing.
std::unique_ptr<UriOpener> CreateBrowserUriOpener();

}  // namespace eng::sdl
