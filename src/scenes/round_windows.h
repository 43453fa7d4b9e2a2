#pragma once
// The round's windows and their flow: the window factory with the round's window list, the
// result flows, and the pause overlay, on the round's canvas above the HUD.
namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

namespace RoundWindows {

void Build(eng::Scene& scene, eng::SceneObject& canvas);

}  // namespace RoundWindows
