#include "app/backends.h"

#include <cstdio>
#include <string>

#include "app/app_names.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/log/log.h"
#include "engine/platform/sdl/browser_audio.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_services.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/sprite_atlas.h"

Backends OpenBackends(bool headless) {
  Backends b;
  if (!headless) {
    eng::SdlPlatform::Config config;
    config.title = AppNames::Title;
    config.contextUsable = eng::gl::GlRenderer::ContextUsable;
    std::string why;
    b.window = eng::SdlPlatform::OpenWindow(config, why);
    if (!b.window) {
      std::printf("No display found: running %s headless.\n", AppNames::Title);
      std::fflush(stdout);
      eng::log::Info("Platform> no display (" + why + "); running headless");
    }
  }
  if (b.window) {
    eng::Haptics::Install(eng::sdl::CreateHaptics());
    eng::UriOpener::Install(eng::sdl::CreateUriOpener());
    b.audio = eng::OpenAlBackend::OpenOrSilent();
    eng::sdl::ResumeAudioOnGesture();
    b.render = eng::gl::GlRenderer::Create(b.window);
    if (!b.render) eng::log::Error("Render> the GL renderer could not start; drawing nothing");
  }
  // A run that draws nothing needs the atlas' rectangles, not its pixels.
  eng::SpriteAtlas::SetDecodePixels(b.render != nullptr);
  // Headless runs, asked for or for want of a display, keep the sound timing without
  // opening a device.
  if (!b.audio) b.audio = std::make_unique<eng::NullAudioBackend>();
  if (!b.render) b.render = std::make_unique<eng::NullRenderBackend>();
  return b;
}
