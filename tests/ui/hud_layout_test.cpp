// Where the HUD's pieces sit on phone screens, that none of them takes a tap from the touch
// surface under it, and the round's own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "hud_fixture.h"
#include "src/core/scene_loader.h"
#include "src/gameplay/game_pad.h"
#include "ui_tap.h"

namespace {

class LayoutTest : public HudTest {
protected:
  // The pieces a full HUD shows at once: a message, balls on the stack, the tutorial's hint.
  void ShowEverything() {
    ctx().TripManager->OnShowMessage("A full group of coins becomes balls", 10);
    for (int g = 0; g < 6; ++g) GiveBalls(4, g);
  }
};

TEST_F(LayoutTest, NothingOfTheHudTakesATapFromTheTouchSurface) {
  G::isTutorEnable = true;
  Open("101.json");
  ShowEverything();
  Seconds(0.6f);
  for (const char* name : {"MsgPanel", "StageProgress", "BossHealthBar", "BallStack", "BallCount",
                           "CoinInfo", "Tutor", "TutorFinger"}) {
    glm::vec2 at = Rect(name).WorldRect().center();
    eng::ui::Graphic* top = eng::ui::RaycastTop(scene(), at);
    ASSERT_TRUE(top) << name;
    EXPECT_EQ(top->sceneObject().name, "TouchSurface") << name;
  }
  // A finger put down on the message panel steers.
  glm::vec2 at = Rect("MsgPanel").WorldRect().center();
  engine().InjectInput([at](eng::Input& in) { in.FingerDown(uitest::TapFinger, at); });
  Frames(2);
  EXPECT_TRUE(ctx().GamePad->isHolding());
}

TEST_F(LayoutTest, PiecesKeepTheirPlacesOnPhoneScreens) {
  struct Screen {
    int w, h;
  } screens[] = {{540, 960}, {390, 844}, {1080, 2400}, {720, 1280}};
  G::isTutorEnable = true;
  for (Screen sc : screens) {
    engine().screen().width = sc.w;
    engine().screen().height = sc.h;
    Open("101.json");
    ShowEverything();
    Seconds(0.6f);
    const std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h) + " ";
    const float W = float(sc.w), H = float(sc.h);
    std::vector<std::string> all = {"StageProgress", "CoinInfo",    "BossHealthBar", "MsgPanel",
                                    "BallStack",     "BallCount",   "NextBall",      "Tutor",
                                    "CoinCount",     "EditorButton"};
    for (const std::string& name : all) {
      eng::ui::Rect r = Rect(name).WorldRect();
      EXPECT_GE(r.min.x, 0) << at << name;
      EXPECT_GE(r.min.y, 0) << at << name;
      EXPECT_LE(r.max.x, W) << at << name;
      EXPECT_LE(r.max.y, H) << at << name;
    }
    auto rect = [&](const char* n) { return Rect(n).WorldRect(); };
    EXPECT_GT(rect("StageProgress").min.y, H * 0.85f) << at << "progress along the top";
    EXPECT_GT(rect("CoinInfo").min.y, H * 0.85f) << at;
    EXPECT_GT(rect("MsgPanel").center().y, H * 2 / 3) << at << "message in the upper third";
    EXPECT_LT(rect("MsgPanel").max.y, rect("BossHealthBar").min.y) << at;
    EXPECT_LT(rect("BossHealthBar").max.y, rect("StageProgress").min.y + 1) << at;
    for (const char* side : {"BallStack", "BallCount", "NextBall"})
      EXPECT_LT(rect(side).max.x, W * 0.25f) << at << side << " at the left side";
    EXPECT_LT(rect("Tutor").max.y, H * 0.5f) << at << "the hint low, over the robot";
    // The progress bar and the player's coins share the top without touching.
    EXPECT_LT(rect("StageProgress").max.x, rect("CoinInfo").min.x) << at;
    EXPECT_LT(rect("CoinInfo").max.y, H) << at;
    EXPECT_LT(rect("EditorButton").max.y, rect("CoinInfo").min.y) << at;
    // The ball column ends below the message panel's left edge or beside it.
    EXPECT_LT(rect("BallStack").max.x, rect("MsgPanel").min.x + W * 0.2f) << at;
  }
}

TEST_F(LayoutTest, EditorButtonShowsInATestRoundOnlyAndLeadsToTheEditor) {
  for (bool edit : {false, true}) {
    Open("101.json", edit);
    EXPECT_EQ(Part("EditorButton").activeSelf(), edit) << edit;
    EXPECT_FALSE(Part("MenuButton").activeSelf());
    EXPECT_FALSE(Part("RestartButton").activeSelf());
  }
  uitest::Tap(engine(), Part("EditorButton"));
  Frames(1);
  EXPECT_EQ(engine().scenes().activeName(), SceneNames::Editor);
}

}  // namespace
