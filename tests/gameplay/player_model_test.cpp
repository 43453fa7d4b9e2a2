// The held-button model and the inert one, on their own (no round).
#include "src/gameplay/player_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/gameplay/player_model2.h"

namespace {

BotInfo Tuning() {
  BotInfo b;
  b.BaseSpeed = 10;
  b.BaseAccel = 0.5f;
  b.LongTapVSpeedAdd = 4;
  b.ShiftSpeed = 4;
  b.ShiftTension = 2;
  b.LongTapHSpeedAdd = 8;
  b.LongTapAccel = 5;
  b.LongTapDeccel = 2.5f;
  b.LongTapPow = 2;
  return b;
}

ButtonPress Down(GAME_BUTTON b) { return {true, b}; }
ButtonPress Up(GAME_BUTTON b) { return {false, b}; }

TEST(PlayerModelButtons, TheHeldSideSetsTheDirection) {
  using B = GAME_BUTTON;
  struct Case {
    const char* what;
    std::vector<ButtonPress> presses;
    float shiftDir;
    bool sideHeld;
  };
  const Case cases[] = {
      {"LEFT pressed alone", {Down(B::LEFT)}, -1, true},
      {"RIGHT pressed alone", {Down(B::RIGHT)}, 1, true},
      {"RIGHT pressed and released", {Down(B::RIGHT), Up(B::RIGHT)}, 0, false},
      {"RIGHT pressed over a held LEFT", {Down(B::LEFT), Down(B::RIGHT)}, 1, true},
      // Letting go of one side with the other held steers to the held side again.
      {"RIGHT released with LEFT held", {Down(B::LEFT), Down(B::RIGHT), Up(B::RIGHT)}, -1, true},
      {"LEFT released with RIGHT held", {Down(B::RIGHT), Down(B::LEFT), Up(B::LEFT)}, 1, true},
      {"both released", {Down(B::LEFT), Down(B::RIGHT), Up(B::LEFT), Up(B::RIGHT)}, 0, false},
      {"MAIN is no side", {Down(B::MAIN)}, 0, false},
      {"MAIN leaves a held side alone", {Down(B::LEFT), Down(B::MAIN), Up(B::MAIN)}, -1, true},
      {"other buttons are ignored", {Down(B::RIGHT), Down(B::MENU), Up(B::RESTART)}, 1, true},
  };
  for (const Case& c : cases) {
    PlayerModel m;
    for (const ButtonPress& p : c.presses) m.OnButtonPress(p);
    EXPECT_EQ(m.shiftDir(), c.shiftDir) << c.what;
    EXPECT_EQ(m.sideHeld(), c.sideHeld) << c.what;
  }
}

TEST(PlayerModelSteps, OneLateralStepWindsUpTheSidewaysSpeedAndLeansTheBody) {
  PlayerModel m;
  m.botInfo = Tuning();
  m.OnButtonPress(Down(GAME_BUTTON::RIGHT));
  m.LateralStep(0.05f);
  EXPECT_FLOAT_EQ(m.shiftTarget(), 0.1f);           // 2 x (1 - 0) x 0.05
  EXPECT_FLOAT_EQ(m.longSpeedMUL01(), 0.25f);       // 5 x 0.05
  EXPECT_FLOAT_EQ(m.longSpeedCurved01(), 0.0625f);  // 0.25 squared
  EXPECT_FLOAT_EQ(m.shiftSpeed(), 0.45f);           // (4 + 8 x 0.0625) x 0.1
  EXPECT_FLOAT_EQ(m.position().x, 0.0225f);
  // The lagged position is half way there, so the body leans into the turn.
  EXPECT_FLOAT_EQ(m.lagPosition().x, 0.01125f);
  EXPECT_FLOAT_EQ(m.bodyRoll(), 0.39375f);
  EXPECT_FLOAT_EQ(m.wheelYaw(), 1.5f * 0.39375f);

  // Let go: the long-press factor decays, the pull eases back towards no pull.
  m.OnButtonPress(Up(GAME_BUTTON::RIGHT));
  m.LateralStep(0.05f);
  EXPECT_FLOAT_EQ(m.longSpeedMUL01(), 0.125f);  // 0.25 - 2.5 x 0.05
  EXPECT_FLOAT_EQ(m.shiftTarget(), 0.09f);      // 0.1 + 2 x (0 - 0.1) x 0.05
  for (int i = 0; i < 200; ++i) m.LateralStep(0.05f);
  EXPECT_EQ(m.longSpeedMUL01(), 0.0f);
  EXPECT_NEAR(m.shiftTarget(), 0.0f, 1e-6f);
  // Once the lag has caught up the body stands straight again.
  EXPECT_NEAR(m.bodyRoll(), 0.0f, 1e-4f);
}

TEST(PlayerModelSteps, AHeldButtonAddsTheLongPressSpeedToTheCruise) {
  const float dt = 1.0f / 60;
  auto ride = [&](bool hold) {
    PlayerModel m;
    m.botInfo = Tuning();
    if (hold) m.OnButtonPress(Down(GAME_BUTTON::MAIN));
    for (int i = 0; i < 60 * 20; ++i) {
      m.LateralStep(dt);
      m.ForwardStep(dt);
    }
    return m.levelSpeed();
  };
  EXPECT_NEAR(ride(false), 10.0f, 1e-3f);  // the cruising speed alone
  EXPECT_NEAR(ride(true), 14.0f, 1e-3f);   // plus the whole added speed
}

TEST(PlayerModelSteps, StopTakesTheSpeedAwayWithoutFreezing) {
  const float dt = 1.0f / 60;
  PlayerModel m;
  m.botInfo = Tuning();
  m.OnButtonPress(Down(GAME_BUTTON::LEFT));
  for (int i = 0; i < 180; ++i) {
    m.LateralStep(dt);
    m.ForwardStep(dt);
  }
  ASSERT_GT(m.levelSpeed(), 5.0f);
  const glm::vec3 at = m.position();
  m.Stop();
  EXPECT_EQ(m.levelSpeed(), 0.0f);
  EXPECT_EQ(m.shiftDir(), 0.0f);
  EXPECT_EQ(m.shiftSpeed(), 0.0f);
  EXPECT_EQ(m.longSpeedCurved01(), 0.0f);
  EXPECT_EQ(m.position(), at);
  EXPECT_FALSE(m.isFrozen());
  // Not frozen: the next step starts again from rest, ramp and all.
  m.ForwardStep(dt);
  EXPECT_GT(m.position().z, at.z);
  EXPECT_LT(m.levelSpeed(), 1.0f);
}

TEST(PlayerModelSteps, SetPosPlacesTheModelAndTheLagAndStraightensIt) {
  PlayerModel m;
  m.botInfo = Tuning();
  m.OnButtonPress(Down(GAME_BUTTON::RIGHT));
  for (int i = 0; i < 10; ++i) m.LateralStep(0.02f);
  ASSERT_NE(m.bodyRoll(), 0.0f);
  const glm::vec3 p{1.5f, 0.25f, 40};
  m.SetPos(p);
  EXPECT_EQ(m.position(), p);
  EXPECT_EQ(m.lagPosition(), p);
  EXPECT_EQ(m.previousPosition(), p);
  EXPECT_EQ(m.bodyRoll(), 0.0f);
  EXPECT_EQ(m.wheelYaw(), 0.0f);
}

TEST(PlayerModel2, StaysAtTheOriginWhateverItIsAsked) {
  PlayerModel2 m;
  IPlayerModel& i = m;
  i.SetPos({3, 1, 50});
  i.Run();
  i.SetStoppedDist(4);
  i.Stop();
  EXPECT_EQ(i.position(), glm::vec3(0.0f));
  EXPECT_EQ(i.levelSpeed(), 0.0f);
  EXPECT_EQ(i.wheelYaw(), 0.0f);
  EXPECT_EQ(i.bodyRoll(), 0.0f);
  EXPECT_EQ(i.stoppedPos(), 0.0f);
}

}  // namespace
