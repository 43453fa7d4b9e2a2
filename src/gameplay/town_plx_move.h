#pragma once
// Parallax background camera: follows a small fraction of the main camera's travel.
#include <glm/vec3.hpp>

#include "engine/object/scene_object.h"

class Town_PlxMove : public eng::Component {
public:
  eng::Ref<eng::SceneObject> mainCamera;
  eng::Ref<eng::SceneObject> backCamera;
  void Start() override;
  void Update() override;

private:
  glm::vec3 start_{0.0f};
};
