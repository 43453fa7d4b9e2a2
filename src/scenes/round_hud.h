#pragma once
// The round's head-up display on the round's canvas: progress, ball stack and count, boss
// health, messages, tutorial hints and the coin award's counter and flying coins.
namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

namespace RoundHud {

void Build(eng::Scene& scene, eng::SceneObject& canvas);

}  // namespace RoundHud
