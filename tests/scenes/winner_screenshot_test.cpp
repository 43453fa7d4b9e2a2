// Renders the celebration scene with the real program under SDL's offscreen driver and
// Mesa's software GL, then looks at a few places of the picture where the scene says things
// are. No golden image: the probes ask for colours, not exact pixels.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "src/scenes/robot_template.h"
#include "src/scenes/winner_scene.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int Frames30 = 30;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // (x, y) in screen points from the bottom-left, as the camera reports them.
  const unsigned char* At(int x, int y) const {
    return &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
  }
  // Share of pixels in a square around (x, y) that pass the test.
  float Share(glm::vec2 at, int radius, const std::function<bool(int, int, int)>& test) const {
    int hits = 0, all = 0;
    for (int y = int(at.y) - radius; y <= int(at.y) + radius; ++y)
      for (int x = int(at.x) - radius; x <= int(at.x) + radius; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const unsigned char* p = At(x, y);
        ++all;
        hits += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    return all ? float(hits) / float(all) : 0;
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The scene's own layout after the same 30 fixed steps, projected by its own camera.
class WinnerLayout : public EngineTest {
protected:
  void Build() {
    engine().scenes().Register("a_winner", BuildWinnerScene);
    engine().Boot("a_winner");
    Frames(Frames30);
  }
  glm::vec2 Project(const char* path, glm::vec3 local = {0, 0, 0}) {
    eng::SceneObject* robot = scene().Find(RobotTemplate::Name);
    EXPECT_TRUE(robot);
    eng::SceneObject* part = robot ? robot->FindChild(path) : nullptr;
    EXPECT_TRUE(part) << path;
    eng::Camera* cam = eng::Camera::Main(scene());
    if (!part || !cam) return {-100, -100};
    glm::vec3 p =
        cam->WorldToScreenPoint(part->transform().TransformPoint(local), engine().screen());
    return {p.x, p.y};
  }
};

TEST_F(WinnerLayout, ScreenshotShowsSkyRobotTitleAndConfetti) {
  testsupport::TempDir dir;
  std::string png = dir / "winner.png";
  std::string logFile = dir / "run.log";
  std::string cmd = "SDL_VIDEODRIVER=offscreen '" + std::string(MONOWHEEL_BUILD_DIR) +
                    "/bin/monowheel' --scene a_winner --fps 60 --seed 7 --frames " +
                    std::to_string(Frames30) + " --data-dir '" + dir.path() + "data' --log-file '" +
                    logFile + "' --screenshot '" + png + "' > '" + dir.path() + "out.txt' 2>&1";
  int rc = std::system(cmd.c_str());
  std::string out = ReadAll(dir.path() + "out.txt") + ReadAll(logFile);
  if (out.find("No display found") != std::string::npos ||
      out.find("could not start") != std::string::npos)
    GTEST_SKIP() << "offscreen OpenGL 3.3 is not available on this machine:\n" << out;
  ASSERT_EQ(rc, 0) << out;

  Picture pic;
  int n = 0;
  unsigned char* data = stbi_load(png.c_str(), &pic.w, &pic.h, &n, 4);
  ASSERT_TRUE(data) << "no PNG at " << png;
  pic.px.assign(data, data + size_t(pic.w) * size_t(pic.h) * 4);
  stbi_image_free(data);

  Build();
  ASSERT_EQ(pic.w, engine().screen().pixelWidth);
  ASSERT_EQ(pic.h, engine().screen().pixelHeight);

  // The top of the sky is blue, not the warm horizon.
  float sky = pic.Share({pic.w / 2.0f, pic.h - 12.0f}, 10,
                        [](int r, int g, int b) { return b > 170 && b > r + 80 && g < 160; });
  EXPECT_GT(sky, 0.6f) << "sky at the top";
  // The robot's eyes glow cyan, its shell is orange, its helmet white.
  auto eye = Project(RobotTemplate::Head, {-0.11f, 0.02f, -0.28f});
  EXPECT_GT(pic.Share(eye, 2, [](int r, int g, int b) { return g > 200 && b > 200 && r < 200; }),
            0.6f)
      << "left eye at " << eye.x << "," << eye.y;
  auto shell = Project("Body/Shell", {0, 0.8f, -0.3f});
  EXPECT_GT(pic.Share(shell, 3,
                      [](int r, int g, int b) { return r > 160 && g > 50 && g < 190 && b < 90; }),
            0.6f)
      << "orange shell at " << shell.x << "," << shell.y;
  auto helmet = Project(RobotTemplate::Head, {0.2f, 0.2f, -0.25f});
  EXPECT_GT(pic.Share(helmet, 2, [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; }),
            0.6f)
      << "white helmet at " << helmet.x << "," << helmet.y;
  // The title: white glyph pixels around where the scene puts it, against the sky.
  eng::SceneObject* title = scene().Find("Title");
  ASSERT_TRUE(title);
  glm::vec3 t = eng::Camera::Main(scene())->WorldToScreenPoint(title->transform().position(),
                                                               engine().screen());
  auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
  float inText = pic.Share({t.x, t.y}, 30, white);
  float aboveText = pic.Share({t.x, t.y + 90}, 30, white);
  EXPECT_GT(inText, 0.15f) << "title at " << t.x << "," << t.y;
  EXPECT_LT(aboveText, 0.02f);
  // The continue button at the bottom is green (left of its white label).
  float k = eng::ui::Canvas::ScaleFactorFor({pic.w, pic.h},
                                            {eng::ui::ReferenceWidth, eng::ui::ReferenceHeight},
                                            eng::ui::CanvasScaleMode::Expand, 0);
  glm::vec2 button(pic.w / 2.0f - (WinnerScene::ButtonSize.x / 2 - 30) * k,
                   WinnerScene::ButtonPosition.y * k);
  EXPECT_GT(
      pic.Share(button, 4, [](int r, int g, int b) { return g > 120 && g > r + 50 && g > b + 50; }),
      0.9f)
      << "button at " << button.x << "," << button.y;
  // Confetti: saturated pinks, reds, yellows somewhere in the upper half.
  int confetti = 0;
  for (int y = pic.h / 2; y < pic.h; y += 2)
    for (int x = 0; x < pic.w; x += 2) {
      const unsigned char* p = pic.At(x, y);
      if (p[0] > 200 && p[2] > 150 && p[1] < 150) ++confetti;  // pink
    }
  EXPECT_GT(confetti, 10) << "pink confetti pixels";
}

}  // namespace
