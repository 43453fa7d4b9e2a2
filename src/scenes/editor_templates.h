#pragma once
// The editor's look, seen from straight above: the road strip with its edges, the grid
// (a line per road unit, every 5th brighter, the section borders every 20 units bright,
// sections shaded in turn), the cursor's frame, the wall marker with its distance plate,
// the finish line, the route check's red band, and the yes/no window. Sizes are road units; the
// road's cells are one unit, centred on the whole-numbered places items snap to.
#include "engine/render/color.h"

namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

class EdCursorLook;

namespace EditorTemplates {

constexpr const char* Wall = "ed_wall";
constexpr const char* RouteBlock = "ed_route_block";
constexpr const char* Confirm = "ed_confirm";
constexpr const char* Finish = "ed_finish";

// The playable lanes are x -3..3; the road reaches half a cell past them.
constexpr float RoadHalfWidth = 3.5f;
constexpr float EdgeWidth = 0.25f;
constexpr float SectionLength = 20;

constexpr eng::Color Background{0.07f, 0.09f, 0.15f, 1};

void Register();

// The road from before the start to the longest level's end (one object).
eng::SceneObject& BuildRoad(eng::Scene& scene);
// The grid, following the object `view` (the camera) along the road.
eng::SceneObject& BuildGrid(eng::Scene& scene, eng::SceneObject& view);
// The cursor's frame and fill under `cursor` (the object that carries the cursor), with the
// component that colours them by the delete mode.
EdCursorLook& BuildCursorLook(eng::Scene& scene, eng::SceneObject& cursor);

}  // namespace EditorTemplates
