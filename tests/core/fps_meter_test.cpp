// FpsMeter in a running scene.
#include "src/core/fps_meter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace {

struct FpsMeterTest : EngineTest {
  FpsMeterTest() { BootEmpty(); }
};

}  // namespace

// The count can be checked only across whole seconds, so the frame totals below are chosen to stop
// just before or just after a second ends.
TEST_F(FpsMeterTest, ShowsTheFramesOfEachSecond) {
  auto& o = scene().CreateObject("fps");
  o.AddComponent<eng::ui::RectTransform>();
  auto& t = o.AddComponent<eng::ui::Text>();
  t.text = "unchanged";
  o.AddComponent<FpsMeter>().txtFPS = eng::Ref<eng::ui::Text>(t);
  // At 60 frames per second 55 frames last about 0.92 s, too short for a first result.
  Frames(55);
  EXPECT_EQ(t.text, "unchanged");
  Frames(10);
  ASSERT_NE(t.text, "unchanged");
  int first = std::stoi(t.text);
  EXPECT_NEAR(first, 60, 2);
  std::string shown = t.text;
  // This makes 115 frames, still inside the second interval.
  Frames(50);
  EXPECT_EQ(t.text, shown);
  Frames(15);
  EXPECT_NEAR(std::stoi(t.text), 60, 2);
}
