#include "engine/platform/sdl/browser_storage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/coalesced_flush.h"

namespace {

// Mounts IndexedDB's file system at `dir` (no trailing slash) and reads the stored copy in; then
// calls mw_storage_loaded. The page's hiding (switching tabs, closing, a phone's home button) asks
// for a flush, as the tab may not come back.
EM_JS(void, mw_storage_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  // The game may start its main loop from here, which leaves by throwing "unwind".
  function loaded(ok) {
    try {
      _mw_storage_loaded(ok);
    } catch (e) {
      if (e != "unwind") throw e;
    }
  }
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    err("Platform> cannot keep " + path + " in IndexedDB: " + e);
    loaded(0);
    return;
  }
  FS.syncfs(
      true, function(e) {
        if (e) err("Platform> cannot read " + path + " from IndexedDB: " + e);
        loaded(e ? 0 : 1);
      });
  // On the window, where the event bubbles to after the document's own listeners: what the
  // game saves as it pauses there is written before this flush starts.
  window.addEventListener(
      "visibilitychange", function() {
        if (document.visibilityState == "hidden") _mw_storage_flush();
      });
  window.addEventListener(
      "pagehide", function() { _mw_storage_flush(); });
});

EM_JS(void, mw_storage_write_back, (), {
  FS.syncfs(
      false, function(e) {
        if (e) err("Platform> cannot store the data folder in IndexedDB: " + e);
        _mw_storage_flushed();
      });
});

struct Storage {
  std::string dir;
  std::function<void()> ready;
  eng::CoalescedFlush flush{mw_storage_write_back};
};

Storage& TheStorage() {
  static Storage s;
  return s;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void mw_storage_loaded(int ok) {
  Storage& s = TheStorage();
  if (ok) {
    s.flush.Enable();
    eng::log::Info("Platform> data folder " + s.dir + " kept in IndexedDB");
  } else {
    // Writing back now could replace what the browser kept with this empty folder.
    eng::log::Warn("Platform> the data folder lasts only as long as this tab");
  }
  auto ready = std::move(s.ready);
  if (ready) ready();
}

EMSCRIPTEN_KEEPALIVE void mw_storage_flush() { TheStorage().flush.Request(); }

EMSCRIPTEN_KEEPALIVE void mw_storage_flushed() { TheStorage().flush.Finished(); }

}  // extern "C"

namespace eng::sdl {

void PersistDataFolder(const std::string& dir, std::function<void()> ready) {
  Storage& s = TheStorage();
  s.dir = dir;
  s.ready = std::move(ready);
  eng::SetAfterWriteHook([](const std::string& path) {
    if (path.compare(0, TheStorage().dir.size(), TheStorage().dir) == 0) mw_storage_flush();
  });
  std::string mountPoint = dir;
  while (mountPoint.size() > 1 && mountPoint.back() == '/') mountPoint.pop_back();
  mw_storage_mount(mountPoint.c_str());
}

}  // namespace eng::sdl

#else

namespace eng::sdl {

void PersistDataFolder(const std::string&, std::function<void()> ready) {
  if (ready) ready();
}

}  // namespace eng::sdl

#endif
