#include "src/editor/ed_camera.h"

#include <algorithm>

#include "engine/object/euler.h"
#include "engine/object/scene_object.h"
#include "engine/render/camera.h"
#include "src/core/g.h"
#include "src/editor/i_ed_cursor.h"

void EdCamera::Awake() {
  if (auto* cam = sceneObject().GetComponent<eng::Camera>()) cam->orthographic = true;
  // Looking down with the road's forward (+z) at the top of the screen.
  transform().SetRotation(eng::EulerDegrees({90, 0, 0}));
}

void EdCamera::Update() {
  if (!cursor) return;
  mCurPos = cursor->GetRealPos() + glm::vec3(0, Height, 0);
  float t = std::min(FollowRate * G::deltaTime(), 1.0f);
  eng::Transform& tr = transform();
  tr.SetPosition(tr.position() + (mCurPos - tr.position()) * t);
}
