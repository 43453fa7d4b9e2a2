#pragma once
// The level editor scene "a_map_editor": the road seen from straight above with its grid,
// the cursor and the wall markers; over it, for a portrait phone, the slot, SID and time
// lines with save and the slot arrows along the top, the route check's pill under them,
// the editing buttons down the left side, and the kit's panel over the tool strip at the
// bottom. A drag anywhere else moves the view like a map.
namespace eng {
class Scene;
}

namespace EditorScene {

// Half the view's height in road units: the 7-unit road fills some two thirds of a
// portrait screen's width, with room beside it for the distance plates.
constexpr float ViewHalfHeight = 10;

}  // namespace EditorScene

void BuildEditorScene(eng::Scene& scene);
