// CPU time the engine spends on a frame of a busy scene: 1,000 lit objects, 200 particles
// and 100 UI widgets. Headless (null backend) and with the GL backend on whatever GL the
// machine offers (SDL_VIDEODRIVER=offscreen with Mesa works without X). The GPU's own work
// is waited for outside the timed part, so the figure is the engine's and the driver's CPU
// cost, not the rasteriser's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

void BuildBusyScene(eng::Scene& scene) {
  auto& cam = scene.CreateObject("cam");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {0, 8, -30};
  cam.transform().LookAt({0, 0, 20});
  auto& c = cam.AddComponent<eng::Camera>();
  c.fog = true;
  scene.CreateObject("sun").AddComponent<eng::Light>().transform().SetLocalEulerAngles({50, 30, 0});

  eng::MeshPtr meshes[] = {eng::Mesh::Box(), eng::Mesh::Sphere(0.5f, 12, 8),
                           eng::Mesh::Cylinder(0.5f, 1, 12), eng::Mesh::Cone(0.5f, 1, 10)};
  eng::MaterialPtr mats[] = {
      eng::Material::Lit({1, 0.5f, 0.1f, 1}), eng::Material::Lit({0.2f, 0.6f, 1, 1}),
      eng::Material::Lit({0.3f, 0.9f, 0.4f, 1}), eng::Material::Lit({1, 1, 1, 0.5f})};
  for (int i = 0; i < 1000; ++i) {
    auto& o = scene.CreateObject("obj");
    o.transform().localPosition = {float(i % 25) * 2 - 25, float((i / 25) % 4), float(i / 100) * 6};
    o.AddComponent<eng::MeshRenderer>(meshes[i % 4], mats[(i / 4) % 4]);
  }

  auto& fx = scene.CreateObject("fx");
  auto& ps = fx.AddComponent<eng::ParticleSystem>();
  ps.maxParticles = 200;
  ps.startLifetime = {1000, 1000};
  ps.rateOverTime = 0;
  ps.bursts = {{0, 200}};
  ps.duration = 1000;

  auto& canvasObj = scene.CreateObject("canvas");
  canvasObj.AddComponent<eng::ui::Canvas>();
  canvasObj.AddComponent<eng::ui::RectTransform>();
  for (int i = 0; i < 100; ++i) {
    auto& w = scene.CreateObject("widget", &canvasObj);
    auto& rt = w.AddComponent<eng::ui::RectTransform>();
    rt.anchoredPosition = {float(i % 10) * 100 - 450, float(i / 10) * 150 - 700};
    rt.sizeDelta = {80, 80};
    w.AddComponent<eng::ui::Image>().color = {1, 1, 1, 0.8f};
  }
}

struct Rig {
  std::unique_ptr<eng::Engine> engine;
  eng::RenderSystem* render = nullptr;
};

// The scene and the systems of a real run, with the given backend.
Rig MakeRig(std::unique_ptr<eng::RenderBackend> backend,
            std::shared_ptr<eng::SdlWindow> window = nullptr) {
  Rig r;
  r.engine = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(1.0 / 60));
  if (window) r.engine->AddSystem<eng::SdlPlatform>(window);
  eng::ui::Install(*r.engine);
  r.engine->AddSystem<eng::ParticleSimulation>();
  r.render = &r.engine->AddSystem<eng::RenderSystem>(std::move(backend));
  r.engine->scenes().Register("busy", BuildBusyScene);
  r.engine->Boot("busy");
  r.engine->RunFrame();
  return r;
}

void BM_FrameHeadless(benchmark::State& state) {
  Rig r = MakeRig(std::make_unique<eng::NullRenderBackend>(true));
  for (auto _ : state) r.engine->RunFrame();
  auto& stats = static_cast<eng::NullRenderBackend&>(r.render->backend()).stats();
  state.counters["meshes"] = double(stats.opaqueItems + stats.transparentItems);
  state.counters["uiQuads"] = double(stats.overlayQuads);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);

void BM_FrameGl(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string why;
  auto window = eng::SdlPlatform::OpenWindow({}, why);
  std::unique_ptr<eng::gl::GlRenderer> gl = window ? eng::gl::GlRenderer::Create(window) : nullptr;
  if (!gl) {
    state.SkipWithError(("no GL: " + why).c_str());
    return;
  }
  Rig r = MakeRig(std::move(gl), window);
  eng::Image img;
  for (auto _ : state) {
    r.engine->RunFrame();
    // Wait for the GPU outside the timed part.
    state.PauseTiming();
    r.render->backend().ReadPixels(img);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FrameGl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
