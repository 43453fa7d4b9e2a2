#pragma once
// Draws a gathered frame. The GL backend draws it on the GPU; the null twin (headless runs,
// tests) only counts what it was given.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  virtual void Render(const RenderFrame& frame) = 0;
  // False when the backend does nothing with the cameras' passes: the render system then
  // hands it a frame without them (the screen and the UI only), unless a screenshot waits.
  virtual bool WantsCameraPasses() const { return true; }
  // The frame just drawn, before it is presented; false when the backend has no pixels.
  virtual bool ReadPixels(Image&) { return false; }
};

struct RenderStats {
  long long frames = 0;
  size_t cameras = 0;
  size_t opaqueItems = 0;
  size_t transparentItems = 0;
  size_t batchVertices = 0;
  size_t overlayQuads = 0;
};

class NullRenderBackend : public RenderBackend {
public:
  // A headless run draws nothing, so the scene is not gathered for it; tests and benchmarks
  // that count what the passes hold ask for them.
  explicit NullRenderBackend(bool wantsCameraPasses = false) : wantsPasses_(wantsCameraPasses) {}
  const char* Name() const override { return "null"; }
  void Render(const RenderFrame& frame) override;
  bool WantsCameraPasses() const override { return wantsPasses_; }
  const RenderStats& stats() const { return stats_; }

private:
  bool wantsPasses_;
  RenderStats stats_;
};

}  // namespace eng
