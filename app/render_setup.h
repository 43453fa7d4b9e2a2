#pragma once
// Picks the backends of a run: the SDL window with the GL renderer, or the null twins when
// headless or when there is no display (then one plain sentence says so).
#include <memory>
#include <string>

namespace eng {
class Engine;
class RenderSystem;
class SdlPlatform;
}  // namespace eng

struct RenderSetup {
  eng::SdlPlatform* platform = nullptr;  // none when headless
  eng::RenderSystem* render = nullptr;
  bool windowed() const { return platform != nullptr; }
};

// Adds the platform system first, so its events open each frame.
RenderSetup StartPlatform(eng::Engine& engine, bool headless);
// Adds the particle simulation and the render system; call after the UI system is added.
void StartRenderer(eng::Engine& engine, RenderSetup& setup);
