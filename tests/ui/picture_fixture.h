#pragma once
// Pictures of scenes as a player sees them: a headless engine with every system the program
// has, whose frames are drawn by the GL renderer under SDL's offscreen driver only when a
// picture is asked for, so the frames between pictures cost little. Tests look at a few
// places of each picture (no golden image). With MONOWHEEL_SHOT_DIR set, the pictures are
// kept there. Skipped where offscreen OpenGL is not available.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

namespace eng {
class SceneObject;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // Share of the pixels in a screen box (points from the bottom-left, as the UI's rects are)
  // that pass the test.
  float Share(eng::ui::Rect box, const std::function<bool(int, int, int)>& test) const;
};

class PictureRender;

class PictureTest : public ::testing::Test {
protected:
  PictureTest();
  ~PictureTest() override;
  void SetUp() override;
  void TearDown() override;

  void Frames(int n);
  template <class F>
  bool FramesUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine->RunFrame();
    }
    return done();
  }
  // Draws the next frame into <name>.png and reads it back.
  Picture Take(const std::string& name);
  // The screen box of a UI object.
  static eng::ui::Rect Box(const eng::SceneObject& o);

  eng::log::ScopedCapture log;
  testsupport::ShippedFolders folders;
  testsupport::TempDir shots;
  std::string out;
  std::unique_ptr<eng::Engine> engine;
  PictureRender* pictures = nullptr;
};
