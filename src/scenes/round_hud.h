#pragma once
// The round's head-up display on the round's canvas: progress, ball stack and count, boss
// health, messages, tutorial hints and the coin award's counter and flying coins.
namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

namespace RoundHud {

// Templates the HUD clones: a ball icon of the stack per colour number, the flying coin.
constexpr const char* BallIconPrefix = "hud_ball_";
constexpr const char* FlyingCoin = "hud_flying_coin";
// The coin award's canvas draws over the round's canvas and its windows.
constexpr int AwardCanvasOrder = 10;

// Builds the HUD under the canvas, and the coin award's counter and flying coins on a canvas
// of their own, which it hands to the coin manager.
void Build(eng::Scene& scene, eng::SceneObject& canvas);

}  // namespace RoundHud
