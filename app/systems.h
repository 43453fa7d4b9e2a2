#pragma once
// The engine's systems of a run, all added in one place.
#include "app/backends.h"

namespace eng {
class Engine;
class RenderSystem;
}  // namespace eng

// Adds every system, listed in frame order (the engine keeps them in that order by each
// system's SystemOrder). Returns the render system, for screenshots.
eng::RenderSystem& AddSystems(eng::Engine& engine, Backends backends, bool autoplay);
