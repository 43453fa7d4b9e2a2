#include "app/systems.h"

#include <functional>

#include "engine/anim/tween_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/http/http_system.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "src/autoplay/autoplay_driver.h"

eng::RenderSystem& AddSystems(eng::Engine& engine, Backends b, bool autoplay) {
  std::function<void()> present;
  if (b.window) {
    eng::SdlPlatform* platform = &engine.AddSystem<eng::SdlPlatform>(b.window);
    present = [platform] { platform->Present(); };
  }
  // Its finger joins the frame's input after the platform's, like a real one.
  if (autoplay) engine.AddSystem<AutoplayDriver>();
  eng::ui::Install(engine);  // UI events, and the UI's 2D list before the render
  engine.AddSystem<eng::PhysicsWorld>();
  engine.AddSystem<eng::AudioSystem>(std::move(b.audio));
  engine.AddSystem<eng::HttpSystem>();
  engine.AddSystem<eng::TweenSystem>();
  engine.AddSystem<eng::ParticleSimulation>();
  return engine.AddSystem<eng::RenderSystem>(std::move(b.render), std::move(present));
}
