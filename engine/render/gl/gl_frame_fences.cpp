#include "engine/render/gl/gl_frame_fences.h"

#include "engine/log/log.h"

namespace eng::gl {
namespace {

// A GPU that hangs or is lost must not hang the game with it: past this the frame is drawn
// without waiting. That is still correct (the driver orders buffer writes against the draws
// that read them, at worst by stalling); only the bound on queued frames lapses.
constexpr GLuint64 MaxWaitNs = 1'000'000'000;

}  // namespace

FrameFences::~FrameFences() {
  for (GLsync f : fences_)
    if (f) glDeleteSync(f);
}

void FrameFences::BeginFrame() {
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
}

void FrameFences::EndFrame() {
  fences_[size_t(slot_)] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  slot_ = (slot_ + 1) % InFlight;
}

}  // namespace eng::gl
