/*
 * Compares the wanted visibility with the overlay's own state on each update and switches it only
 * when the two differ.
 */
#include "src/ui/pause_overlay.h"

#include "src/core/g.h"
#include "src/ui/win_factory.h"

void PauseOverlay::Start() {
  if (resume) resume->onClick += [] { G::isPause = false; };
  Update();
}

void PauseOverlay::Update() {
  bool show = G::isPause && !(windows && windows->currWin());
  if (overlay && overlay->activeSelf() != show) overlay->SetActive(show);
}
