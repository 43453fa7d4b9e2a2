#pragma once
// The editor's camera: orthographic, looking straight down, gliding after the cursor's
// unsnapped position so the view slides while the cursor steps from grid point to point.
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "src/editor/i_ed_camera.h"

class EdCamera : public eng::Component, public IEdCamera {
public:
  static constexpr float Height = 20;
  static constexpr float FollowRate = 15;

  IEdCursor* cursor = nullptr;
  glm::vec3 mCurPos{0.0f};

  void SetCursor(IEdCursor* c) override { cursor = c; }
  void Awake() override;
  void Update() override;
};
