// The round's message line in a real round: the stage's hints from the trip, the fight's
// calls on the bus, the tutorial's call to tap, and a new message over a shown one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/ui/intro_animation.h"
#include "hud_fixture.h"
#include "src/config/locale.h"
#include "src/core/event/game_event_system.h"
#include "src/stage/stage.h"

namespace {

// The helpers look the HUD, panel and bus up again on each call, so a test that opens a second
// round still reads the current one. Open a round before calling them.
class MessageTest : public HudTest {
protected:
  // The round without the stage's own hints, so only the test's messages show.
  void OpenQuiet() {
    Open("101.json");
    ctx().CurrStage->msgList.clear();
  }
  bool Shown() { return Hud().IsShown(); }
  std::string Text() { return Hud().textMsg->text; }
  eng::ui::IntroAnimation& Intro() {
    return *Part("MsgPanel").GetComponent<eng::ui::IntroAnimation>();
  }
  GameEventSystem& Bus() { return BroadCastMessage::Eve(); }
};

TEST_F(MessageTest, StageHintShowsItsLocalisedTextForItsTime) {
  Open("101.json");
  auto& hints = ctx().CurrStage->msgList;
  ASSERT_FALSE(hints.empty());
  // One hint is left, so no later one can replace the text or lengthen the showing while the time
  // is measured.
  hints.resize(1);
  const StageMsgInfo hint = hints.front();
  EXPECT_FALSE(Shown());
  ctx().PlayerModel->SetPos({0, 0, float(hint.distance) + 1});
  // The trip looks once a second.
  for (int i = 0; i < 70 && !Shown(); ++i) Frames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Text(), "Drag to steer");
  EXPECT_EQ(Text(), Locale::Get(hint.text));
  // The two waits bracket the hiding: with a ttl of 3 it is still up at 2.9 s and gone at 3.1 s.
  Seconds(hint.ttl - 0.1f);
  EXPECT_TRUE(Shown());
  Seconds(0.2f);
  EXPECT_FALSE(Shown());
}

TEST_F(MessageTest, SecondMessageReplacesTheFirstReplaysTheIntroAndGetsItsFullTime) {
  OpenQuiet();
  ctx().TripManager->OnShowMessage("first", 3.0f);
  Seconds(1);
  ASSERT_TRUE(Shown());
  // If the first intro still ran here, IsPlaying after the event would not prove a restart.
  ASSERT_FALSE(Intro().IsPlaying()) << "the first message's intro is over";
  Bus().OnBuyBullet.FireEvent({false, false, 40});
  EXPECT_EQ(Text(), "Finish him!");
  EXPECT_TRUE(Intro().IsPlaying());
  // No frame has run since the event, so the restart must happen inside the event call itself.
  EXPECT_EQ(Intro().Progress(), 0.0f);
  Frames(1);
  EXPECT_LT(Part("MsgPanel").transform().localScale.x, 0.9f) << "popping in again";
  // The first one's timer would have hidden it 2 s from now.
  Seconds(2.9f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "Finish him!");
  Seconds(0.2f);
  EXPECT_FALSE(Shown());
}

TEST_F(MessageTest, FightCallsHideTheShownMessageAndSaySomethingOrNothing) {
  struct Case {
    const char* what;
    std::function<void(GameEventSystem&)> fire;
    const char* says;  // nullptr: nothing
  } cases[] = {
      {"a purchase of no balls",
       [](GameEventSystem& e) {
         e.OnBuyBullet.FireEvent({false, false, 0});
       },
       nullptr},
      {"a purchase starting",
       [](GameEventSystem& e) {
         e.OnBuyBullet.FireEvent({true, false, 0});
       },
       nullptr},
      {"a purchase cancelled",
       [](GameEventSystem& e) {
         e.OnBuyBullet.FireEvent({false, true, 0});
       },
       nullptr},
      {"one ball bought",
       [](GameEventSystem& e) {
         e.OnBuyBullet.FireEvent({false, false, 1});
       },
       "Finish him!"},
      {"the robot shot", [](GameEventSystem& e) { e.OnPlayerKilled.FireEvent(nullptr); },
       "Defeat!"},
      {"the boss killed", [](GameEventSystem& e) { e.OnBossKilled.FireEvent(nullptr); }, nullptr},
  };
  // Each case gets a new round, so nothing shown or scheduled by the one before can reach it.
  for (const Case& c : cases) {
    OpenQuiet();
    // Ten seconds outlast all the waits below, about 3.1 s, so if the hint goes, the event hid it
    // and not its own timer.
    ctx().TripManager->OnShowMessage("a hint", 10.0f);
    Frames(1);
    c.fire(Bus());
    Frames(1);
    if (!c.says) {
      EXPECT_FALSE(Shown()) << c.what;
      // A second is long enough to catch a message that is scheduled and not shown at once.
      Seconds(1);
      EXPECT_FALSE(Shown()) << c.what << ": nothing comes later";
      continue;
    }
    EXPECT_TRUE(Shown()) << c.what;
    EXPECT_EQ(Text(), c.says) << c.what;
    Seconds(2.9f);
    EXPECT_TRUE(Shown()) << c.what;
    Seconds(0.2f);
    EXPECT_FALSE(Shown()) << c.what << ": its own 3 s, not the hint's 10";
  }
}

TEST_F(MessageTest, EmptyMessageIsLoggedAndShownEmptyForItsTime) {
  OpenQuiet();
  ctx().TripManager->OnShowMessage("", 2.0f);
  // Checked before any frame runs: the error is logged within the call, and the panel still opens.
  EXPECT_EQ(log->Count(eng::log::Level::Error, "GameHUD.ShowMsg> Empty msg"), 1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "");
  Seconds(1.9f);
  EXPECT_TRUE(Shown());
  Seconds(0.2f);
  EXPECT_FALSE(Shown());
}

TEST_F(MessageTest, TutorialCallsToTapHalfASecondAfterTheFinish) {
  // en and ru each have several calls; one of the player's language is picked.
  const std::vector<std::string> calls = {"Tap faster!", "Faster!", "Keep tapping!"};
  for (bool tutor : {false, true}) {
    // Set before the round opens, so the whole round runs with it.
    G::isTutorEnable = tutor;
    OpenQuiet();
    GiveBalls(5);
    ctx().TripManager->OnShowMessage("a hint", 10.0f);
    // The count is compared with its value before the run, so a finish from the first pass cannot
    // pass for one in the second.
    const int before = finished;
    ctx().PlayerModel->SetPos({0, 0, ctx().TripManager->FinishDist() - 0.5f});
    for (int i = 0; i < 60 && finished == before; ++i) Frames(1);
    ASSERT_GT(finished, before);
    EXPECT_EQ(Shown(), !tutor) << "the finish hides the hint on the tutorial stage only";
    // The call is due 0.5 s after the finish: at 0.4 s there is none yet, and at 0.6 s it is up.
    // It lasts 3 s, to 3.5 s, so it still shows at 3.4 s and is gone at 3.6 s.
    Seconds(0.4f);
    EXPECT_EQ(Shown(), !tutor);
    if (!tutor) continue;
    Seconds(0.2f);
    ASSERT_TRUE(Shown());
    EXPECT_NE(std::find(calls.begin(), calls.end(), Text()), calls.end()) << Text();
    Seconds(2.8f);
    EXPECT_TRUE(Shown());
    Seconds(0.2f);
    EXPECT_FALSE(Shown());
  }
}

}  // namespace
