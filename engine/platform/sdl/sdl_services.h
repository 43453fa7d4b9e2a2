#pragma once
// The device services and folders SDL gives the engine: the program installs them.
#include <memory>
#include <string>

#include "engine/platform/haptics.h"
#include "engine/platform/uri_opener.h"

namespace eng::sdl {

// Opens the first haptic device that can rumble; silent when there is none.
std::unique_ptr<Haptics> CreateHaptics();
// SDL_OpenURL.
std::unique_ptr<UriOpener> CreateUriOpener();
// The per-user writable folder SDL names for the program (SDL_GetPrefPath), ending in '/';
// empty when SDL cannot name one.
std::string PrefPath(const std::string& organisation, const std::string& application);

}  // namespace eng::sdl
