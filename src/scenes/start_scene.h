#pragma once
// "a_start": the menu scene. The robot idles on its wheel on a stretch of road under the
// sky, framed in the lower half of the screen; the menu's windows are on the canvas over
// it, and the version gate's download panel waits hidden.
namespace eng {
class Scene;
}

void BuildStartScene(eng::Scene& scene);
