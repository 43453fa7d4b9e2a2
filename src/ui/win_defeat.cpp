/*
 * Wires the restart button to a scene change, chosen by G::isEditMode at the click, and destroys
 * its own object on request.
 */
#include "src/ui/win_defeat.h"

#include "engine/object/scene.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"

void Win_Defeat::Start() {
  if (restart)
    restart->onClick += [] {
      if (G::isEditMode)
        SceneLoader::Editor();
      else
        SceneLoader::Menu();
    };
}

void Win_Defeat::DestroyWindow() { scene().Destroy(sceneObject()); }
