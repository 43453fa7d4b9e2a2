#pragma once
// Gathers the scene's cameras, light and renderers into a frame each OnRender, adds the UI's
// 2D list, and hands it to the backend; then presents. Its order is the last, so every list
// of the same frame is complete.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine_system.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"

namespace eng {

class RenderSystem : public EngineSystem {
public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend, std::function<void()> present = {});

  SystemOrder order() const override { return SystemOrder::Render; }
  void OnRender(Engine& engine) override;

  // Written as PNG after the next frame is drawn; the result is logged and kept.
  void RequestScreenshot(std::string path);
  bool screenshotPending() const { return !screenshotPath_.empty(); }
  bool lastScreenshotOk() const { return lastScreenshotOk_; }

  RenderBackend& backend() { return *backend_; }
  // The last gathered frame (tests look at its order and counts).
  const RenderFrame& lastFrame() const { return frame_; }

  // Builds the frame for a scene without drawing it.
  static void Gather(Engine& engine, RenderFrame& frame);
  // The frame without camera passes: the screen and the UI's list.
  static void GatherOverlay(Engine& engine, RenderFrame& frame);

private:
  std::unique_ptr<RenderBackend> backend_;
  std::function<void()> present_;
  RenderFrame frame_;
  std::string screenshotPath_;
  bool lastScreenshotOk_ = false;
};

// stb_image_write behind a small function: false (and a log line) when it cannot write.
bool WritePng(const std::string& path, const Image& image);

}  // namespace eng
