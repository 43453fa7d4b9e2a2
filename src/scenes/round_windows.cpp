/*
 * Assembles the round's window system: it registers the templates, lists them in a factory by
 * window id, and adds the flow manager, the HUD, the adverts and the pause overlay.
 */
#include "src/scenes/round_windows.h"

#include "engine/object/scene.h"
#include "src/online/ads_providers.h"
#include "src/scenes/round_window_templates.h"
#include "src/ui/canvas_hud.h"
#include "src/ui/game_ui_manager.h"
#include "src/ui/win_factory.h"

namespace RoundWindows {

void Build(eng::Scene& scene, eng::SceneObject& canvas) {
  // The factory's list holds only template names, so the templates are registered before anything
  // can ask for a window.
  RoundWindowTemplates::Register();
  eng::SceneObject& ui = scene.CreateObject("RoundWindows");
  auto& factory = ui.AddComponent<WinFactory>();
  factory.windows = {{WINDOW::GAME_PAUSE_IMPACT, RoundWindowTemplates::PopImpact},
                     {WINDOW::BUY_BULLET, RoundWindowTemplates::BuyBullet},
                     {WINDOW::GAME_DEFEAT, RoundWindowTemplates::Defeat},
                     {WINDOW::GAME_VICTORY, RoundWindowTemplates::Victory}};
  ui.AddComponent<GameUIManager>();
  // The round starts without a window.
  canvas.AddComponent<CanvasHUD>();
  // The advert stand-ins: every advert is shown in full at once.
  eng::SceneObject& ads = scene.CreateObject("Ads");
  ads.AddComponent<AdsInterstetial>();
  ads.AddComponent<AdsRevardVideo>();
  // Comes last because the overlay keeps a pointer to the factory created above.
  RoundWindowTemplates::BuildPauseOverlay(scene, factory);
}

}  // namespace RoundWindows
