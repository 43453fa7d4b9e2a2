#pragma once
// Bounds the frames the driver holds: a fence after each frame and, before a new one, a wait
// for the fence of the frame two back. With no vsync (Mesa's offscreen driver, a window with
// swap interval 0) nothing else ever waits for the GPU, and a driver left alone queues frame
// after frame, and their memory, without end.
#include <array>

#include "engine/render/gl/gl_api.h"

namespace eng::gl {

class FrameFences {
public:
  // Frames queued at most; also how many sets of per-frame buffers there are.
  static constexpr int InFlight = 2;

  FrameFences() = default;
  ~FrameFences();
  FrameFences(const FrameFences&) = delete;
  FrameFences& operator=(const FrameFences&) = delete;

  // Before the frame's first command: waits until the frame that last had this slot is done,
  // so the slot's buffers are free to write.
  void BeginFrame();
  // After the frame's last command.
  void EndFrame();
  // Which set of per-frame buffers the current frame writes.
  int slot() const { return slot_; }

private:
  std::array<GLsync, InFlight> fences_{};
  int slot_ = 0;
#ifndef __EMSCRIPTEN__
  bool warned_ = false;
#endif
};

}  // namespace eng::gl
