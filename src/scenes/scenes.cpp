/*
 * Ties each scene name to the function that builds it, so scenes can be opened by name; builders
 * are only handed over here, not run.
 */
#include "src/scenes/scenes.h"

#include "engine/core/engine.h"
#include "src/core/scene_loader.h"
#include "src/scenes/editor_scene.h"
#include "src/scenes/game_scene.h"
#include "src/scenes/loader_scene.h"
#include "src/scenes/start_scene.h"
#include "src/scenes/winner_scene.h"

void RegisterScenes(eng::Engine& engine) {
  auto& sm = engine.scenes();
  // The check makes repeated calls harmless: a name that already has a builder keeps it, whether
  // it came from here or from an earlier registration.
  if (!sm.Has(SceneNames::Loader)) sm.Register(SceneNames::Loader, BuildLoaderScene);
  if (!sm.Has(SceneNames::Start)) sm.Register(SceneNames::Start, BuildStartScene);
  if (!sm.Has(SceneNames::Game)) sm.Register(SceneNames::Game, BuildGameScene);
  if (!sm.Has(SceneNames::Editor)) sm.Register(SceneNames::Editor, BuildEditorScene);
  if (!sm.Has(SceneNames::Winner)) sm.Register(SceneNames::Winner, BuildWinnerScene);
  // Each scene's builder lives beside its templates; the empty ones are filled in as the
  // scenes are made.
  for (const char* name : {SceneNames::Loader, SceneNames::Start, SceneNames::Game,
                           SceneNames::Editor, SceneNames::Winner})
    if (!sm.Has(name)) sm.Register(name, [](eng::Scene&) {});
}
