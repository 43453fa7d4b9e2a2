#pragma once
// The one entry point that opens and closes windows: the current scene's window factory is
// looked up on every call, so a factory of a scene that was left is never used. A scene
// without a factory makes every call do nothing. Each window that opens logs
// "UIManager> open <WINDOW>".
#include "engine/json/json.h"
#include "engine/object/object.h"
#include "src/ui/window_id.h"

class WinFactory;

class UIManager {
public:
  static void OpenWin(WINDOW win, const eng::Json& data = {});
  // The factory found by the last call, while it lives.
  static WinFactory* winFactory() { return winFactory_.Get(); }

private:
  static inline eng::Ref<WinFactory> winFactory_;
};
