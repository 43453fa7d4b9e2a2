/*
 * Looks up the scene's window factory, remembers it, passes the request on and logs the window's
 * name when the factory reports success.
 */
#include "src/ui/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "src/ui/win_factory.h"

void UIManager::OpenWin(WINDOW win, const eng::Json& data) {
  WinFactory* factory =
      eng::Engine::HasCurrent() ? eng::Engine::Current().scene().FindFirst<WinFactory>() : nullptr;
  winFactory_ = factory;
  if (factory && factory->Open(win, data)) eng::log::Info("UIManager> open " + WindowName(win));
}
