#pragma once
// Picks the backends of a run: the SDL window with the GL renderer and OpenAL sound, or the
// null twins when headless or when there is no display (then one plain sentence says so).
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/render/render_backend.h"

namespace eng {
struct SdlWindow;
}

struct Backends {
  std::shared_ptr<eng::SdlWindow> window;  // none when headless
  std::unique_ptr<eng::AudioBackend> audio;
  std::unique_ptr<eng::RenderBackend> render;
  bool windowed() const { return window != nullptr; }
};

// With a window, also installs SDL's haptics and URI opener.
Backends OpenBackends(bool headless);
