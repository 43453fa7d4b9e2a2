/*
 * Start hands the configured window id to UIManager, WINDOW::__end if none was set.
 */
#include "src/ui/canvas_hud.h"

#include "src/ui/ui_manager.h"

void CanvasHUD::Start() { UIManager::OpenWin(openOnStartScene); }
