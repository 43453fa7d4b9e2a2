#include "src/ui/pause_overlay.h"

#include "src/core/g.h"

void PauseOverlay::Start() {
  if (resume) resume->onClick += [] { G::isPause = false; };
  Update();
}

void PauseOverlay::Update() {
  if (overlay && overlay->activeSelf() != G::isPause) overlay->SetActive(G::isPause);
}
