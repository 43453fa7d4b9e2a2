/*
 * Turns the scene into a frame on each OnRender: gather, draw, read pixels for a waiting
 * screenshot, present. Gathering takes either the full route, with a culled and sorted pass per
 * camera, or the short one with just the screen and the overlay. The same frame object is reused,
 * so Clear runs on both routes to drop the last frame's light, overlay pointer and items. The null
 * backend only tallies what it receives.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace eng {

void NullRenderBackend::Render(const RenderFrame& frame) {
  ++stats_.frames;
  stats_.cameras = frame.cameras.size();
  stats_.opaqueItems = stats_.transparentItems = stats_.batchVertices = 0;
  for (const auto& c : frame.cameras) {
    stats_.opaqueItems += c.opaque.size();
    stats_.transparentItems += c.transparent.size();
    for (const auto& b : c.batches) stats_.batchVertices += b.vertices.size();
  }
  // Six indices make one quad, so 12 indices count as 2.
  stats_.overlayQuads = frame.overlay ? frame.overlay->indices.size() / 6 : 0;
}

// A null backend falls back to the counting one, so backend_ can be used without a check.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, std::function<void()> present)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()),
      present_(std::move(present)) {}

void RenderSystem::GatherOverlay(Engine& engine, RenderFrame& frame) {
  frame.Clear();
  frame.screen = engine.screen();
  if (auto* ui = engine.GetSystem<DrawList2DSource>()) frame.overlay = &ui->FrameDrawList2D();
}

void RenderSystem::Gather(Engine& engine, RenderFrame& frame) {
  Scene& scene = engine.scene();
  std::vector<Camera*> cams = scene.FindAll<Camera>();
  frame.Clear(cams.size());
  frame.screen = engine.screen();
  if (Light* l = scene.FindFirst<Light>()) {
    frame.light.present = true;
    frame.light.direction = l->transform().forward();
    frame.light.color = l->color;
    frame.light.intensity = l->intensity;
    frame.light.ambient = l->ambient;
  }
  // Sorted before the passes are filled, since pass i belongs to cams[i]; equal depths keep the
  // order FindAll gave.
  std::stable_sort(cams.begin(), cams.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  std::vector<Renderer*> renderers = scene.FindAll<Renderer>();
  // The float casts keep 1920 by 1080 at 1.78, where integer division would give 1.
  float aspect =
      frame.screen.height > 0 ? float(frame.screen.width) / float(frame.screen.height) : 1;
  for (size_t i = 0; i < cams.size(); ++i) {
    Camera* cam = cams[i];
    CameraPass& pass = frame.cameras[i];
    const Transform& t = cam->transform();
    pass.view = cam->ViewMatrix();
    pass.projection = cam->ProjectionMatrix(aspect);
    // Clear switched culling off, so the volume is set anew for each camera, before Collect adds
    // meshes.
    pass.SetViewVolume(pass.projection * pass.view);
    pass.position = t.position();
    pass.right = t.right();
    pass.up = t.up();
    pass.forward = t.forward();
    pass.orthographic = cam->orthographic;
    pass.clear = cam->clear;
    pass.background = cam->backgroundColor;
    pass.skyTop = cam->skyTop;
    pass.skyHorizon = cam->skyHorizon;
    pass.fog = cam->fog;
    pass.fogColor = cam->EffectiveFogColor();
    pass.fogStart = cam->fogStart;
    pass.fogEnd = cam->fogEnd;
    for (Renderer* r : renderers) r->Collect(pass);
    pass.Sort();
  }
  if (auto* ui = engine.GetSystem<DrawList2DSource>()) frame.overlay = &ui->FrameDrawList2D();
}

void RenderSystem::OnRender(Engine& engine) {
  if (backend_->WantsCameraPasses() || !screenshotPath_.empty())
    Gather(engine, frame_);
  else
    GatherOverlay(engine, frame_);
  backend_->Render(frame_);
  if (!screenshotPath_.empty()) {
    std::string path;
    // The swap empties the request before the attempt, so a failed screenshot is logged once and
    // not tried again next frame.
    path.swap(screenshotPath_);
    Image img;
    lastScreenshotOk_ = false;
    if (!backend_->ReadPixels(img))
      log::Error(std::string("Render> no screenshot: the ") + backend_->Name() +
                 " renderer has no pixels");
    else if (WritePng(path, img)) {
      lastScreenshotOk_ = true;
      log::Info("Render> screenshot " + path);
    }
  }
  if (present_) present_();
}

void RenderSystem::RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

}  // namespace eng
