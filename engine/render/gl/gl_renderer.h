#pragma once
// The OpenGL 3.3 core backend (libepoxy). It needs a current context when it is made and
// for as long as it lives; `keepAlive` holds whatever owns that context until this backend
// has freed its GPU objects.
#include <memory>
#include <string>

#include "engine/render/render_backend.h"

namespace eng::gl {

class GlRenderer : public RenderBackend {
public:
  // False, and why, when the current context is older than OpenGL 3.3 (GLES passes here
  // and is judged by its shaders).
  static bool ContextUsable(std::string& error);
  // Null when the context cannot run our shaders (logged).
  static std::unique_ptr<GlRenderer> Create(std::shared_ptr<void> keepAlive);
  ~GlRenderer() override;

  const char* Name() const override { return "gl"; }
  void Render(const RenderFrame& frame) override;
  bool ReadPixels(Image& out) override;

  struct State;

private:
  GlRenderer() = default;
  std::unique_ptr<State> s_;
  std::shared_ptr<void> keepAlive_;  // released after s_, see the destructor
};

}  // namespace eng::gl
