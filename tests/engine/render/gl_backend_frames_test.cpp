// The GL backend under SDL's offscreen driver (Mesa) for 3,000 frames with no vsync and no
// read-back: nothing outside the renderer ever waits for the GPU, so unless the backend bounds
// its frames in flight the driver queues them, and their memory, without end. Every kind of
// per-frame geometry is in the scene (instances, particles, a line, 3D text and UI text that
// change each frame), so a stream buffer made anew each frame would show here too.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// Resident memory now, in KiB; 0 when the system does not say.
long ResidentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long total = 0, resident = 0;
  int read = std::fscanf(f, "%ld %ld", &total, &resident);
  std::fclose(f);
  return read == 2 ? resident * 4 : 0;
}

struct Changing {
  eng::TextMesh* label = nullptr;
  eng::ui::Text* counter = nullptr;
};

void BuildScene(eng::Scene& scene, Changing& changing) {
  auto& cam = scene.CreateObject("cam");
  cam.transform().localPosition = {0, 6, -16};
  cam.transform().LookAt({0, 0, 6});
  cam.AddComponent<eng::Camera>().fog = true;
  scene.CreateObject("sun").AddComponent<eng::Light>().transform().SetLocalEulerAngles({50, 30, 0});

  eng::MeshPtr meshes[] = {eng::Mesh::Box(), eng::Mesh::Sphere(0.5f, 10, 6)};
  eng::MaterialPtr mats[] = {eng::Material::Lit({1, 0.5f, 0.1f, 1}),
                             eng::Material::Lit({0.2f, 0.6f, 1, 0.5f})};
  for (int i = 0; i < 200; ++i) {
    auto& o = scene.CreateObject("item");
    o.transform().localPosition = {float(i % 10) * 1.5f - 7, 0, float(i / 10)};
    o.AddComponent<eng::MeshRenderer>(meshes[i % 2], mats[(i / 2) % 2]);
  }

  auto& fx = scene.CreateObject("fx");
  auto& ps = fx.AddComponent<eng::ParticleSystem>();
  ps.maxParticles = 400;
  ps.rateOverTime = 300;
  ps.startLifetime = {0.5f, 1.5f};

  auto& beam = scene.CreateObject("beam").AddComponent<eng::LineRenderer>();
  beam.SetPositions({{-5, 1, 0}, {0, 3, 8}, {5, 1, 16}});
  beam.width = 0.3f;

  auto& label = scene.CreateObject("label");
  label.transform().localPosition = {0, 3, 2};
  changing.label = &label.AddComponent<eng::TextMesh>();

  auto& canvasObj = scene.CreateObject("canvas");
  canvasObj.AddComponent<eng::ui::Canvas>();
  canvasObj.AddComponent<eng::ui::RectTransform>();
  for (int i = 0; i < 20; ++i) {
    auto& w = scene.CreateObject("widget", &canvasObj);
    auto& rt = w.AddComponent<eng::ui::RectTransform>();
    rt.anchoredPosition = {float(i % 5) * 100 - 200, float(i / 5) * 120 - 300};
    rt.sizeDelta = {80, 80};
    w.AddComponent<eng::ui::Image>().color = {1, 1, 1, 0.8f};
  }
  auto& counter = scene.CreateObject("counter", &canvasObj);
  counter.AddComponent<eng::ui::RectTransform>().sizeDelta = {400, 100};
  changing.counter = &counter.AddComponent<eng::ui::Text>();
}

TEST(GlFramesInFlight, ResidentMemoryStaysFlatOver3000Frames) {
  std::string why;
  eng::SdlPlatform::Config config;
  config.width = 160;
  config.height = 240;
  config.contextUsable = eng::gl::GlRenderer::ContextUsable;
  auto window = eng::SdlPlatform::OpenWindow(config, why);
  std::unique_ptr<eng::gl::GlRenderer> gl = window ? eng::gl::GlRenderer::Create(window) : nullptr;
  if (!gl) GTEST_SKIP() << "no offscreen OpenGL 3.3 here: " << why;
  if (ResidentKiB() == 0) GTEST_SKIP() << "no /proc/self/statm";

  eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60));
  auto& platform = engine.AddSystem<eng::SdlPlatform>(window);
  eng::ui::Install(engine);
  engine.AddSystem<eng::ParticleSimulation>();
  engine.AddSystem<eng::RenderSystem>(std::move(gl), [&platform] { platform.Present(); });
  Changing changing;
  engine.scenes().Register("frames", [&](eng::Scene& s) { BuildScene(s, changing); });
  ASSERT_TRUE(engine.Boot("frames"));
  ASSERT_TRUE(changing.label && changing.counter);

  long after300 = 0, after3000 = 0;
  for (int frame = 1; frame <= 3000; ++frame) {
    std::string n = std::to_string(frame);
    changing.label->text = "frame " + n;
    changing.counter->text = n + " / 3000";
    engine.RunFrame();
    if (frame == 300) after300 = ResidentKiB();
  }
  after3000 = ResidentKiB();
  EXPECT_LE(after3000, after300 + after300 / 10)
      << "resident memory after frame 300: " << after300 << " KiB, after frame 3000: " << after3000
      << " KiB";
}

}  // namespace
