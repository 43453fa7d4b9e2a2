// LocaleUI and FpsMeter in a running scene.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/config/locale.h"
#include "src/core/fps_meter.h"
#include "src/core/locale_ui.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"

namespace {

struct UiServicesTest : EngineTest {
  UiServicesTest() {
    testsupport::ResetGameStatics();
    // The table is filled directly after the reset, so lookups work without a locale file or a
    // call to Init.
    Locale::data = eng::Json::parse(R"({"play": {"en": "Play"}})");
    BootEmpty();
  }
  ~UiServicesTest() override { testsupport::ResetGameStatics(); }
  eng::ui::Text& TextObject(const char* name) {
    auto& o = scene().CreateObject(name);
    o.AddComponent<eng::ui::RectTransform>();
    auto& t = o.AddComponent<eng::ui::Text>();
    // The placeholder is neither a number nor a text from the table, so any write by a component
    // shows.
    t.text = "unchanged";
    return t;
  }
};

}  // namespace

TEST_F(UiServicesTest, LocaleUiSetsItsTextOnceAndOnlyWithAnId) {
  auto& withId = TextObject("a");
  withId.sceneObject().AddComponent<LocaleUI>().locale_id = "play";
  auto& noId = TextObject("b");
  noId.sceneObject().AddComponent<LocaleUI>();
  // This object has an id but no Text to write to, and the frame must still run through.
  scene().CreateObject("c").AddComponent<LocaleUI>().locale_id = "play";
  Frames(1);
  EXPECT_EQ(withId.text, "Play");
  EXPECT_EQ(noId.text, "unchanged");
  // A text set by other code after the first frame must survive, which shows that the component
  // does not write again.
  withId.text = "later";
  Frames(2);
  EXPECT_EQ(withId.text, "later");
}

TEST_F(UiServicesTest, FpsMeterShowsTheFramesOfEachSecond) {
  auto& t = TextObject("fps");
  t.sceneObject().AddComponent<FpsMeter>().txtFPS = eng::Ref<eng::ui::Text>(t);
  Frames(55);
  EXPECT_EQ(t.text, "unchanged");
  Frames(10);
  ASSERT_NE(t.text, "unchanged");
  int first = std::stoi(t.text);
  EXPECT_NEAR(first, 60, 2);
  std::string shown = t.text;
  // Frame 115 is still short of two seconds, so the shown number must hold until the next 15
  // frames pass that mark.
  Frames(50);
  EXPECT_EQ(t.text, shown);
  Frames(15);
  EXPECT_NEAR(std::stoi(t.text), 60, 2);
}
