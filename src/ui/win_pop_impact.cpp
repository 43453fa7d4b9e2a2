/*
 * Wires three buttons: the outer area clears G::isPause and the other two load a scene. A button
 * the template left unset is skipped.
 */
#include "src/ui/win_pop_impact.h"

#include "engine/object/scene.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"

void Win_PopImpact::Start() {
  if (btnOutArea) btnOutArea->onClick += [] { G::isPause = false; };
  if (btnRepeat) btnRepeat->onClick += [] { SceneLoader::Game(); };
  if (btnMainMenu) btnMainMenu->onClick += [] { SceneLoader::Menu(); };
}

void Win_PopImpact::DestroyWindow() { scene().Destroy(sceneObject()); }
