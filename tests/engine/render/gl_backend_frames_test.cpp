// The GL backend under SDL's offscreen driver (Mesa) with no vsync: nothing outside the
// renderer ever waits for the GPU, so unless the backend bounds its frames in flight the
// driver queues them, and their memory, without end. The frame's per-frame geometry goes
// through stream buffers kept from frame to frame; the second case checks that each pass and
// the UI draw their own part of them, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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

// A small offscreen window with the GL backend, and an engine with the systems a run has.
class GlBackendTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    eng::SdlPlatform::Config config;
    config.width = 160;
    config.height = 240;
    config.contextUsable = eng::gl::GlRenderer::ContextUsable;
    window_ = eng::SdlPlatform::OpenWindow(config, why);
    gl_ = window_ ? eng::gl::GlRenderer::Create(window_) : nullptr;
    if (!gl_) GTEST_SKIP() << "no offscreen OpenGL 3.3 here: " << why;
  }

  // `present`: swap after each frame, as a run does; without, the last frame stays readable.
  eng::Engine& Start(std::function<void(eng::Scene&)> build, bool present) {
    engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(1.0 / 60));
    auto& platform = engine_->AddSystem<eng::SdlPlatform>(window_);
    eng::ui::Install(*engine_);
    engine_->AddSystem<eng::ParticleSimulation>();
    std::function<void()> swap;
    if (present) swap = [&platform] { platform.Present(); };
    render_ = &engine_->AddSystem<eng::RenderSystem>(std::move(gl_), std::move(swap));
    engine_->scenes().Register("gl", std::move(build));
    EXPECT_TRUE(engine_->Boot("gl"));
    return *engine_;
  }

  eng::RenderSystem& render() { return *render_; }

private:
  std::shared_ptr<eng::SdlWindow> window_;  // outlives the engine and its renderer
  std::unique_ptr<eng::gl::GlRenderer> gl_;
  std::unique_ptr<eng::Engine> engine_;
  eng::RenderSystem* render_ = nullptr;
};

eng::ui::RectTransform& AddCanvas(eng::Scene& scene) {
  auto& canvasObj = scene.CreateObject("canvas");
  canvasObj.AddComponent<eng::ui::Canvas>();
  return canvasObj.AddComponent<eng::ui::RectTransform>();
}

TEST_F(GlBackendTest, ResidentMemoryStaysFlatOver3000Frames) {
  if (ResidentKiB() == 0) GTEST_SKIP() << "no /proc/self/statm";
  // Every kind of per-frame geometry: instances, particles, a line, 3D and UI text that
  // change each frame.
  eng::TextMesh* label = nullptr;
  eng::ui::Text* counter = nullptr;
  eng::Engine& engine = Start(
      [&](eng::Scene& scene) {
        auto& cam = scene.CreateObject("cam");
        cam.transform().localPosition = {0, 6, -16};
        cam.transform().LookAt({0, 0, 6});
        cam.AddComponent<eng::Camera>().fog = true;
        scene.CreateObject("sun").AddComponent<eng::Light>().transform().SetLocalEulerAngles(
            {50, 30, 0});
        eng::MeshPtr meshes[] = {eng::Mesh::Box(), eng::Mesh::Sphere(0.5f, 10, 6)};
        eng::MaterialPtr mats[] = {eng::Material::Lit({1, 0.5f, 0.1f, 1}),
                                   eng::Material::Lit({0.2f, 0.6f, 1, 0.5f})};
        for (int i = 0; i < 200; ++i) {
          auto& o = scene.CreateObject("item");
          o.transform().localPosition = {float(i % 10) * 1.5f - 7, 0, float(i / 10)};
          o.AddComponent<eng::MeshRenderer>(meshes[i % 2], mats[(i / 2) % 2]);
        }
        auto& ps = scene.CreateObject("fx").AddComponent<eng::ParticleSystem>();
        ps.maxParticles = 400;
        ps.rateOverTime = 300;
        ps.startLifetime = {0.5f, 1.5f};
        auto& beam = scene.CreateObject("beam").AddComponent<eng::LineRenderer>();
        beam.SetPositions({{-5, 1, 0}, {0, 3, 8}, {5, 1, 16}});
        beam.width = 0.3f;
        auto& labelObj = scene.CreateObject("label");
        labelObj.transform().localPosition = {0, 3, 2};
        label = &labelObj.AddComponent<eng::TextMesh>();
        auto& canvas = AddCanvas(scene);
        for (int i = 0; i < 20; ++i) {
          auto& w = scene.CreateObject("widget", &canvas.sceneObject());
          auto& rt = w.AddComponent<eng::ui::RectTransform>();
          rt.anchoredPosition = {float(i % 5) * 100 - 200, float(i / 5) * 120 - 300};
          rt.sizeDelta = {80, 80};
          w.AddComponent<eng::ui::Image>().color = {1, 1, 1, 0.8f};
        }
        auto& counterObj = scene.CreateObject("counter", &canvas.sceneObject());
        counterObj.AddComponent<eng::ui::RectTransform>().sizeDelta = {400, 100};
        counter = &counterObj.AddComponent<eng::ui::Text>();
      },
      true);
  ASSERT_TRUE(label && counter);

  long after300 = 0;
  for (int frame = 1; frame <= 3000; ++frame) {
    std::string n = std::to_string(frame);
    label->text = "frame " + n;
    counter->text = n + " / 3000";
    engine.RunFrame();
    if (frame == 300) after300 = ResidentKiB();
  }
  long after3000 = ResidentKiB();
  EXPECT_LE(after3000, after300 + after300 / 10)
      << "resident memory after frame 300: " << after300 << " KiB, after frame 3000: " << after3000
      << " KiB";
}

// Two cameras looking at places 100 units apart, the second drawing over the first, and a UI
// rectangle: each pass has its own instances and batches in the frame's streams, the UI its
// own vertices and indices. A pass drawn from another's part, or a frame from an older
// frame's buffer, puts a box or a line where it is not. The red box moves every frame.
TEST_F(GlBackendTest, EachPassAndTheUiDrawTheirOwnPartOfTheStreams) {
  eng::Camera* camA = nullptr;
  eng::Camera* camB = nullptr;
  eng::SceneObject* red = nullptr;
  eng::SceneObject* green = nullptr;
  eng::Engine& engine = Start(
      [&](eng::Scene& scene) {
        auto camera = [&](const char* name, float x, int depth, eng::CameraClear clear) {
          auto& o = scene.CreateObject(name);
          o.transform().localPosition = {x, 0, 0};
          o.transform().LookAt({x, 0, 5});
          auto& c = o.AddComponent<eng::Camera>();
          c.depth = depth;
          c.clear = clear;
          return &c;
        };
        camA = camera("a", 0, 0, eng::CameraClear::Sky);
        camB = camera("b", 100, 1, eng::CameraClear::DepthOnly);
        auto box = [&](float x, eng::Color c) {
          auto& o = scene.CreateObject("box");
          o.transform().localPosition = {x, 0, 5};
          o.AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Material::Unlit(c));
          return &o;
        };
        red = box(-1, {1, 0, 0, 1});
        green = box(101, {0, 1, 0, 1});
        auto line = [&](float x, float y, eng::Color c) {
          auto& l = scene.CreateObject("line").AddComponent<eng::LineRenderer>();
          // Along the view of its own camera: the other camera sees its ribbon edge-on, so a
          // pass drawing the other pass's vertices shows no line.
          l.SetPositions({{x, y, 3}, {x, y, 9}});
          l.width = 0.3f;
          l.blended = false;
          l.fog = false;
          l.SetColor(c);
        };
        line(0, 1.2f, {1, 1, 0, 1});
        line(100, -1.2f, {0, 1, 1, 1});
        auto& canvas = AddCanvas(scene);
        auto& corner = scene.CreateObject("corner", &canvas.sceneObject());
        auto& rt = corner.AddComponent<eng::ui::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {200, 200};
        corner.AddComponent<eng::ui::Image>().color = {0, 0, 1, 1};
      },
      false);
  ASSERT_TRUE(camA && camB && red && green);

  eng::Image img;
  auto pixel = [&](const eng::Camera& cam, glm::vec3 world) {
    const eng::Screen& screen = engine.screen();
    glm::vec3 p = cam.WorldToScreenPoint(world, screen);
    int x = int(p.x * float(screen.pixelWidth) / float(screen.width));
    int y = int(p.y * float(screen.pixelHeight) / float(screen.height));
    EXPECT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << x << "," << y;
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const uint8_t* px = &img.rgba[(size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4];
    return glm::ivec3(px[0], px[1], px[2]);
  };
  auto is = [](glm::ivec3 want) {
    return [want](glm::ivec3 got) {
      for (int i = 0; i < 3; ++i)
        if (want[i] ? got[i] < 200 : got[i] > 60) return false;
      return true;
    };
  };
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    red->transform().localPosition.x = frame % 2 ? -1.5f : -0.5f;
    engine.RunFrame();
    ASSERT_TRUE(render().backend().ReadPixels(img));
    glm::vec3 redAt = red->transform().position();
    EXPECT_TRUE(is({1, 0, 0})(pixel(*camA, redAt)));
    EXPECT_TRUE(is({0, 1, 0})(pixel(*camB, green->transform().position())));
    EXPECT_TRUE(is({1, 1, 0})(pixel(*camA, {0, 1.2f, 5})));
    EXPECT_TRUE(is({0, 1, 1})(pixel(*camB, {100, -1.2f, 5})));
    // Where the red box stood the frame before, only sky.
    glm::vec3 before = redAt + glm::vec3(frame % 2 ? 1.0f : -1.0f, 0, 0);
    EXPECT_FALSE(is({1, 0, 0})(pixel(*camA, before)));
    // The UI's corner, in pixels from the bottom-left.
    const uint8_t* corner = &img.rgba[(size_t(img.height - 3) * size_t(img.width) + 2) * 4];
    EXPECT_TRUE(is({0, 0, 1})({corner[0], corner[1], corner[2]}));
  }
}

}  // namespace
