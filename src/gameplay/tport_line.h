#pragma once
// A line between two scene objects, YUp above each: every frame it sets the ends of the
// LineRenderer on its own object, so the line keeps to the points however they move. With
// either point gone the line is not drawn.
#include "engine/object/scene_object.h"

class TPortLine : public eng::Component {
public:
  eng::Ref<eng::SceneObject> APoint;
  eng::Ref<eng::SceneObject> BPoint;
  float YUp = 0;

  // Late, so that points moved during this frame's updates are drawn where they ended up.
  void LateUpdate() override;
};
