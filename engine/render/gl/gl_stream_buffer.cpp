/*
 * Collects bytes in a CPU vector through Append and Align, then Upload copies the whole of it into
 * one of several GL buffers, picked by slot.
 */
#include "engine/render/gl/gl_stream_buffer.h"

#include <algorithm>

namespace eng::gl {
namespace {

constexpr size_t MinCapacity = 64 * 1024;

}  // namespace

StreamBuffer::StreamBuffer(GLenum target) : target_(target) {
  glGenBuffers(GLsizei(ids_.size()), ids_.data());
}

StreamBuffer::~StreamBuffer() { glDeleteBuffers(GLsizei(ids_.size()), ids_.data()); }

size_t StreamBuffer::Align(size_t alignment) {
  // Rounds up, so 10 bytes at alignment 4 become 12; alignment must not be zero.
  data_.resize((data_.size() + alignment - 1) / alignment * alignment);
  return data_.size();
}

size_t StreamBuffer::Append(const void* bytes, size_t size) {
  size_t at = data_.size();
  auto* first = static_cast<const unsigned char*>(bytes);
  data_.insert(data_.end(), first, first + size);
  return at;
}

void StreamBuffer::Upload(int slot) {
  slot_ = slot;
  glBindBuffer(target_, buffer());
  size_t& cap = capacity_[size_t(slot)];
  // For example, 70000 bytes against a capacity of 65536 allocate 98304.
  if (data_.size() > cap) {
    // Half as much again at least, so a scene that keeps growing reallocates a few times,
    // not every frame.
    cap = std::max({data_.size(), cap + cap / 2, MinCapacity});
    // This drops the old contents, which is fine because everything is written again below.
    glBufferData(target_, GLsizeiptr(cap), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!data_.empty()) glBufferSubData(target_, 0, GLsizeiptr(data_.size()), data_.data());
}

}  // namespace eng::gl
