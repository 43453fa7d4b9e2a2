#include "engine/render/gl/gl_frame_fences.h"

#include "engine/log/log.h"

namespace eng::gl {
#ifndef __EMSCRIPTEN__
namespace {

// A GPU that hangs or is lost must not hang the game with it: past this the frame is drawn
// without waiting. That is still correct (the driver orders buffer writes against the draws
// that read them, at worst by stalling); only the bound on queued frames lapses.
constexpr GLuint64 MaxWaitNs = 1'000'000'000;

}  // namespace
#endif

FrameFences::~FrameFences() {
  for (GLsync f : fences_)
    if (f) glDeleteSync(f);
}

// In the browser the page's frames bound the queue, and WebGL allows no waiting on a fence (its
// longest client wait is 0): there the fences are left out.
void FrameFences::BeginFrame() {
#ifndef __EMSCRIPTEN__
  GLsync& fence = fences_[size_t(slot_)];
  if (!fence) return;
  // The flush sends the fence itself, should nothing have sent it since (no swap flushes a
  // pbuffer).
  GLenum result = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, MaxWaitNs);
  if ((result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) && !warned_) {
    log::Warn(result == GL_WAIT_FAILED
                  ? "Render> waiting for an earlier frame failed; drawing on without waiting"
                  : "Render> an earlier frame took the GPU over a second; drawing on");
    warned_ = true;
  }
  glDeleteSync(fence);
  fence = nullptr;
#endif
}

void FrameFences::EndFrame() {
#ifndef __EMSCRIPTEN__
  fences_[size_t(slot_)] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
  slot_ = (slot_ + 1) % InFlight;
}

}  // namespace eng::gl
