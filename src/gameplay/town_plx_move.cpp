/*
 * The back camera is placed from the start point each frame, not from its own last position: 100
 * units of main-camera travel move it 1 in x or y and 0.3 in z.
 */
#include "src/gameplay/town_plx_move.h"

void Town_PlxMove::Start() {
  if (!mainCamera || !backCamera) return;
  start_ = mainCamera->transform().position();
  backCamera->transform().SetPosition(start_);
}

void Town_PlxMove::Update() {
  if (!mainCamera || !backCamera) return;
  glm::vec3 d = mainCamera->transform().position() - start_;
  backCamera->transform().SetPosition(start_ + glm::vec3(0.01f * d.x, 0.01f * d.y, 0.003f * d.z));
}
