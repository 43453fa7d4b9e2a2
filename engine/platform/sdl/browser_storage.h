#pragma once
// In the browser the file system lives in the page's memory and is gone with the tab. This
// keeps the data folder in the browser's IndexedDB: mounted there at start and filled from
// what was stored, then written back after every atomic write and when the page is hidden.
#include <functional>
#include <string>

namespace eng::sdl {

// Calls `ready` once the folder holds what the browser kept (the game must read nothing
// there before); natively, and where the browser keeps nothing, at once or on failure with
// a warning (the game then runs with a folder that lasts as long as the tab).
void PersistDataFolder(const std::string& dir, std::function<void()> ready);

}  // namespace eng::sdl
