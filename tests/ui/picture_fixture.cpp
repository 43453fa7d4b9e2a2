/*
 * Runs the game's scenes with drawing switched off except in frames whose picture is wanted. SetUp
 * gives the engine a null renderer and hands the GL one to a separate system, which draws only
 * while a screenshot is pending. Take requests one, runs a frame and loads the file, and Share
 * then measures colours in it.
 */
#include "picture_fixture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>

#include "app/backends.h"
#include "app/systems.h"
#include "engine/object/scene_object.h"
#include "engine/render/render_system.h"
#include "src/scenes/scenes.h"
#include "support/game_state.h"

float Picture::Share(eng::ui::Rect box, const std::function<bool(int, int, int)>& test) const {
  int hits = 0, all = 0;
  for (int y = int(box.min.y); y < int(box.max.y); ++y)
    for (int x = int(box.min.x); x < int(box.max.x); ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      // Picture rows run from the top and box heights from the bottom, so in a picture 100 high y
      // 0 reads row 99.
      const unsigned char* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
      ++all;
      hits += test(p[0], p[1], p[2]) ? 1 : 0;
    }
  // Pixels outside the picture are not counted, and a box with none inside gives 0.
  return all ? float(hits) / float(all) : 0;
}

// The drawing, done only when a picture is wanted.
class PictureRender : public eng::EngineSystem {
public:
  explicit PictureRender(std::unique_ptr<eng::RenderBackend> backend)
      : render(std::move(backend)) {}
  eng::SystemOrder order() const override { return eng::SystemOrder::Render; }
  void OnRender(eng::Engine& e) override {
    if (render.screenshotPending()) render.OnRender(e);
  }
  eng::RenderSystem render;
};

PictureTest::PictureTest() = default;
PictureTest::~PictureTest() = default;

void PictureTest::SetUp() {
  testsupport::ResetGameStatics();
  const char* keep = std::getenv("MONOWHEEL_SHOT_DIR");
  out = keep && *keep ? std::string(keep) + "/" : shots.path();
  Backends b = OpenBackends(false);
  // The skip leaves SetUp here with no engine made; TearDown copes with that.
  if (!b.windowed() || !b.render || b.render->Name() == std::string("null"))
    GTEST_SKIP() << "offscreen OpenGL is not available on this machine";
  std::unique_ptr<eng::RenderBackend> gl = std::move(b.render);
  b.render = std::make_unique<eng::NullRenderBackend>();
  engine = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(1.0 / 60));
  AddSystems(*engine, std::move(b), true);
  pictures = &engine->AddSystem<PictureRender>(std::move(gl));
  RegisterScenes(*engine);
}

void PictureTest::TearDown() {
  // The engine goes first, so its scenes are destroyed before the statics they use are reset.
  engine.reset();
  testsupport::ResetGameStatics();
}

void PictureTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->RunFrame();
}

Picture PictureTest::Take(const std::string& name) {
  std::string path = out + name + ".png";
  pictures->render.RequestScreenshot(path);
  engine->RunFrame();
  Picture pic;
  int n = 0;
  // Four channels are forced, to match the step of 4 in Share.
  unsigned char* data = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 4);
  EXPECT_TRUE(data) << "no picture at " << path;
  if (data) pic.px.assign(data, data + size_t(pic.w) * size_t(pic.h) * 4);
  stbi_image_free(data);
  return pic;
}

eng::ui::Rect PictureTest::Box(const eng::SceneObject& o) {
  return o.GetComponent<eng::ui::RectTransform>()->WorldRect();
}
