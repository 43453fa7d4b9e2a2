/*
 * Every public call goes through one helper that asks the current engine's scene system to load a
 * scene by name.
 */
#include "src/core/scene_loader.h"

#include "engine/core/engine.h"

namespace {
void Open(const char* name) { eng::Engine::Current().scenes().Load(name); }
}  // namespace

void SceneLoader::Intro() { Open(SceneNames::Loader); }
void SceneLoader::Menu() { Open(SceneNames::Start); }
void SceneLoader::Game() { Open(SceneNames::Game); }
void SceneLoader::Editor() { Open(SceneNames::Editor); }
void SceneLoader::Winner() { Open(SceneNames::Winner); }
