// LocaleUI in a running scene, and vibration under the player's setting.
#include <gtest/gtest.h>

#include "engine/platform/haptics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/services/locale_ui.h"
#include "src/services/vibrator_wrapper.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"

namespace {

// Checks translated text in a running scene, and which vibration requests reach the haptics
// backend. The fixture clears the game's statics before and after each test, and fills the locale
// table before booting the scene. Its text objects start as "unchanged", so untouched text can be
// told from text that was set.
struct LocaleUiTest : EngineTest {
  LocaleUiTest() {
    testsupport::ResetGameStatics();
    Locale::data = eng::Json::parse(R"({"play": {"en": "Play"}})");
    BootEmpty();
  }
  ~LocaleUiTest() override { testsupport::ResetGameStatics(); }
  eng::ui::Text& TextObject(const char* name) {
    auto& o = scene().CreateObject(name);
    o.AddComponent<eng::ui::RectTransform>();
    auto& t = o.AddComponent<eng::ui::Text>();
    t.text = "unchanged";
    return t;
  }
};

}  // namespace

TEST_F(LocaleUiTest, SetsItsTextOnceAndOnlyWithAnId) {
  auto& withId = TextObject("a");
  withId.sceneObject().AddComponent<LocaleUI>().locale_id = "play";
  auto& noId = TextObject("b");
  noId.sceneObject().AddComponent<LocaleUI>();
  // This object has no Text at all; the frame must get through it.
  scene().CreateObject("c").AddComponent<LocaleUI>().locale_id = "play";
  Frames(1);
  EXPECT_EQ(withId.text, "Play");
  EXPECT_EQ(noId.text, "unchanged");
  // If the component wrote its text every frame, this value would be gone after the next two.
  withId.text = "later";
  Frames(2);
  EXPECT_EQ(withId.text, "later");
}

TEST(VibratorWrapper, FollowsTheSettingAndIgnoresNonPositiveTimes) {
  auto haptics = std::make_unique<eng::NullHaptics>();
  // Install takes ownership, so a plain pointer is kept for reading the counter.
  eng::NullHaptics* h = haptics.get();
  eng::Haptics::Install(std::move(haptics));
  struct Case {
    int use_vibro;
    int64_t time;
    bool vibrates;
  } cases[] = {{1, 100, true}, {2, 350, true}, {0, 350, false}, {1, 0, false}, {1, -5, false}};
  for (const auto& c : cases) {
    ConfDB::stat.use_vibro = c.use_vibro;
    // The counter runs on across cases, so each is judged by the difference.
    int before = h->requests;
    VibratorWrapper::Vibrate(c.time);
    EXPECT_EQ(h->requests - before, c.vibrates ? 1 : 0) << c.use_vibro << " " << c.time;
    if (c.vibrates) {
      EXPECT_EQ(h->lastMilliseconds, c.time);
    }
  }
  ConfDB::stat = {};
  eng::Haptics::Install(std::make_unique<eng::NullHaptics>());
}
