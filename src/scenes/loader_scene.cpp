#include "src/scenes/loader_scene.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "src/core/sys_core.h"

void BuildLoaderScene(eng::Scene& scene) {
  auto& core = scene.CreateObject("SysCore").AddComponent<SysCore>();
  core.onProgress = [](int done, int total) {
    eng::log::Info("Loader> files " + std::to_string(done) + " of " + std::to_string(total));
    if (eng::Engine::HasCurrent()) eng::Engine::Current().RenderNow();
  };
}
