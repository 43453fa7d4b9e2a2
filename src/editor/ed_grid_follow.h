#pragma once
// Keeps the editor's grid under the view: the grid is a short stretch of road that jumps
// after the camera in whole steps, so its lines stay on the same road units whatever the
// level's length.
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/scene_object.h"

class EdGridFollow : public eng::Component {
public:
  eng::Ref<eng::SceneObject> target;
  // A multiple of the grid's longest period (its alternating sections), so a jump never
  // shifts what is drawn.
  float step = 40;

  void LateUpdate() override;
};
