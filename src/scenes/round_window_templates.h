#pragma once
// The round's window templates (victory, defeat, impact, more balls), each a full-canvas
// root carrying its window component over a dimmed round, registered once by name; and the
// pause overlay, on a canvas of its own above the windows.
namespace eng {
class Scene;
class SceneObject;
}  // namespace eng
class WinFactory;

namespace RoundWindowTemplates {

constexpr const char* Victory = "Win_Victory";
constexpr const char* Defeat = "Win_Defeat";
constexpr const char* PopImpact = "Win_PopImpact";
constexpr const char* BuyBullet = "Win_BuyBullet";

// Drawn after every other canvas of the round.
constexpr int PauseCanvasOrder = 10;

void Register();
// Hidden while the factory shows a window.
eng::SceneObject& BuildPauseOverlay(eng::Scene& scene, WinFactory& windows);

}  // namespace RoundWindowTemplates
