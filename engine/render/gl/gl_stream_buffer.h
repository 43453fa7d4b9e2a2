#pragma once
// What is built anew each frame (instances, lines, particles, 3D text, the UI) is gathered
// here, then sent with one glBufferSubData into the GL buffer of the frame's slot, which the
// frame fences have seen the GPU finish with. The GL buffers are kept from frame to frame and
// only grow, so the driver neither allocates per frame nor stalls on a buffer it still reads.
// WebGL2 has glBufferSubData and fences, no buffer mapping: this works there as it is.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_frame_fences.h"

namespace eng::gl {

class StreamBuffer {
public:
  // GL_ARRAY_BUFFER, or GL_ELEMENT_ARRAY_BUFFER: that one is uploaded and bound with the
  // vertex array that draws from it bound.
  explicit StreamBuffer(GLenum target);
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Starts the frame's data.
  void Clear() { data_.clear(); }
  // Pads the data to a multiple of `alignment` bytes; returns the offset of what comes next.
  size_t Align(size_t alignment);
  // Returns the byte offset the data lands at.
  size_t Append(const void* bytes, size_t size);
  template <class T>
  size_t Append(const std::vector<T>& items) {
    return Append(items.data(), items.size() * sizeof(T));
  }
  size_t size() const { return data_.size(); }

  // Sends the frame's data into the slot's buffer and leaves that bound to the target.
  void Upload(int slot);
  // The buffer the last upload filled.
  GLuint buffer() const { return ids_[size_t(slot_)]; }
  // Bytes the GL holds for the slot's buffer.
  size_t capacity(int slot) const { return capacity_[size_t(slot)]; }

private:
  GLenum target_;
  std::vector<unsigned char> data_;
  std::array<GLuint, FrameFences::InFlight> ids_{};
  std::array<size_t, FrameFences::InFlight> capacity_{};
  int slot_ = 0;
};

}  // namespace eng::gl
