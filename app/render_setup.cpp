/*
 * Starts a run's window and drawing in two steps that share a RenderSetup. StartPlatform sets
 * platform only once a window has opened, and StartRenderer reads it to choose GL or the null
 * backend, so StartPlatform has to come first.
 */
#include "app/render_setup.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/haptics.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/uri_opener.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"

RenderSetup StartPlatform(eng::Engine& engine, bool headless) {
  RenderSetup setup;
  if (headless) return setup;
  std::string why;
  auto window = eng::SdlPlatform::OpenWindow({}, why);
  if (!window) {
    std::printf("No display found: running Monowheel headless.\n");
    std::fflush(stdout);
    eng::log::Info("Platform> no display (" + why + "); running headless");
    return setup;
  }
  setup.platform = &engine.AddSystem<eng::SdlPlatform>(std::move(window));
  eng::Haptics::Install(eng::CreateSdlHaptics());
  eng::UriOpener::Install(eng::CreateSdlUriOpener());
  return setup;
}

void StartRenderer(eng::Engine& engine, RenderSetup& setup) {
  engine.AddSystem<eng::ParticleSimulation>();
  std::unique_ptr<eng::RenderBackend> backend;
  std::function<void()> present;
  if (setup.platform) {
    if (auto gl = eng::gl::GlRenderer::Create(setup.platform->contextKeepAlive())) {
      backend = std::move(gl);
      // The callback copies the platform pointer, so it does not depend on setup, which belongs to
      // the caller.
      eng::SdlPlatform* p = setup.platform;
      present = [p] { p->Present(); };
    } else {
      eng::log::Error("Render> the GL renderer could not start; drawing nothing");
    }
  }
  // Reached with no window or when GL could not start; present is then empty too, and the render
  // system is still added.
  if (!backend) backend = std::make_unique<eng::NullRenderBackend>();
  setup.render = &engine.AddSystem<eng::RenderSystem>(std::move(backend), std::move(present));
}
