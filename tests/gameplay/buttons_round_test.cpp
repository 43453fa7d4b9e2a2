// A round of a shipped stage steered by held buttons (--control buttons).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/object/scene.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/player_model.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/player_view.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/game_scene.h"
#include "src/stage/stage.h"
#include "support/round_fixture.h"

namespace {

class PressLog : public eng::Component {};

class ButtonsRound : public RoundTest {
protected:
  void SetUp() override {
    GameScene::control = GameScene::RoundControl::Buttons;
    Open("101.json");
    model = dynamic_cast<PlayerModel*>(ctx().PlayerModel.Get());
    ASSERT_NE(model, nullptr);
    auto& eve = BroadCastMessage::Eve();
    eve.OnButtonPress.AddListener(&scene().CreateObject("presses").AddComponent<PressLog>(),
                                  [this](ButtonPress p) { presses.push_back(p); });
  }
  void TearDown() override { GameScene::control = GameScene::RoundControl::Touch; }

  void Key(const std::string& key, bool down) {
    engine().InjectInput([=](eng::Input& in) { down ? in.KeyDown(key) : in.KeyUp(key); });
  }
  // Where the robot is drawn, and the player object the camera follows.
  glm::vec3 ViewPos() { return scene().Find("PlayerView")->transform().position(); }
  glm::vec3 PlayerObjectPos() { return scene().Find("Player")->transform().position(); }

  eng::SceneObject& Body() { return *scene().Find("PlayerView")->GetComponent<PlayerView>()->pups; }

  PlayerModel* model = nullptr;
  std::vector<ButtonPress> presses;
};

TEST_F(ButtonsRound, TheKeysSteerTheRobotTheirWay) {
  // The button model is the round's player; no finger's mover rides beside it.
  EXPECT_EQ(scene().Find("Player")->GetComponent<PlayerMover>(), nullptr);
  Frames(30);
  const float z0 = PlayerZ();
  EXPECT_GT(z0, 0.0f);  // it rides off by itself
  struct Case {
    const char* key;
    float sign;
  } cases[] = {{"right", 1}, {"left", -1}, {"d", 1}, {"a", -1}};
  for (const Case& c : cases) {
    const float x0 = PlayerX();
    Key(c.key, true);
    Frames(20);
    EXPECT_GT(c.sign * (PlayerX() - x0), 0.5f) << c.key;
    // The body leans into the turn: the view rolls it by -0.1 x bodyRoll degrees about the
    // road, so its top tips towards the way it goes.
    EXPECT_GT(c.sign * model->bodyRoll(), 1.0f) << c.key;
    const glm::vec3 top = Body().transform().localRotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(top.x, std::sin(glm::radians(0.1f * model->bodyRoll())), 0.01f) << c.key;
    EXPECT_GT(c.sign * top.x, 0.0f) << c.key;
    EXPECT_NEAR(ViewPos().x, PlayerX(), 0.3f) << c.key;
    EXPECT_NEAR(PlayerObjectPos().z, PlayerZ(), 0.5f) << c.key;
    Key(c.key, false);
    Frames(30);
  }
  // One press and one release per key, not one a frame.
  ASSERT_EQ(presses.size(), 8u);
  for (size_t i = 0; i < presses.size(); ++i) EXPECT_EQ(presses[i].isPressed, i % 2 == 0) << i;
  EXPECT_EQ(presses[0].btn, GAME_BUTTON::RIGHT);
  EXPECT_EQ(presses[2].btn, GAME_BUTTON::LEFT);
  EXPECT_GT(PlayerZ(), z0 + 10);
}

TEST_F(ButtonsRound, ADragOnThePadIsItsSideButton) {
  Frames(10);
  const float x0 = PlayerX();
  Press();
  // The finger (the fixture's finger 42) drags to the left, then holds still.
  const float w = float(engine().screen().width), y = float(engine().screen().height) * 0.4f;
  for (int i = 1; i <= 5; ++i) {
    float x = w * 0.5f - 20.0f * float(i);
    engine().InjectInput([=](eng::Input& in) { in.FingerMove(42, {x, y}); });
    Frames(1);
  }
  Frames(20);
  EXPECT_LT(PlayerX(), x0 - 0.5f);
  EXPECT_TRUE(model->sideHeld());  // a still finger keeps its side
  Release();
  Frames(1);
  EXPECT_FALSE(model->sideHeld());
  // The finger's hold is the main button; the drag to the left is the left side.
  ASSERT_GE(presses.size(), 4u);
  EXPECT_EQ(presses[0].btn, GAME_BUTTON::MAIN);
  EXPECT_TRUE(presses[0].isPressed);
  EXPECT_EQ(presses[1].btn, GAME_BUTTON::LEFT);
  EXPECT_TRUE(presses[1].isPressed);
}

TEST_F(ButtonsRound, ABorderStopsThePullAtOnce) {
  Key("right", true);
  for (int i = 0; i < 300 && PlayerX() < ctx().CurrStage->RightBorder; ++i) Frames(1);
  ASSERT_EQ(PlayerX(), ctx().CurrStage->RightBorder);
  Frames(5);
  EXPECT_EQ(PlayerX(), ctx().CurrStage->RightBorder);
  EXPECT_EQ(model->shiftTarget(), 0.0f);
  // Let go at the wall: nothing is left of the pull to push it on.
  Key("right", false);
  Frames(2);
  EXPECT_EQ(PlayerX(), ctx().CurrStage->RightBorder);
  EXPECT_EQ(model->shiftTarget(), 0.0f);
}

TEST_F(ButtonsRound, AfterTheFinishItCoastsASecondBrakesTwoAndThenTheFightStarts) {
  GiveBalls(2);
  Frames(60);
  model->SetPos({0, 0, ctx().TripManager->FinishDist() - 0.5f});
  for (int i = 0; i < 10 && finished == 0; ++i) Frames(1);
  ASSERT_EQ(finished, 1);
  const float cruise = model->levelSpeed();
  ASSERT_GT(cruise, 5.0f);
  Frames(55);  // 0.9 s: still at full speed
  EXPECT_EQ(model->speedModFinish(), 1.0f);
  EXPECT_GE(model->levelSpeed(), cruise);  // no braking yet
  Frames(60);                              // half way through the braking
  EXPECT_NEAR(model->speedModFinish(), 0.5f, 0.1f);
  EXPECT_FALSE(model->isFrozen());
  EXPECT_EQ(stopped, 0);
  Frames(70);  // past 3 s
  EXPECT_TRUE(model->isFrozen());
  EXPECT_EQ(model->speedModFinish(), 0.0f);
  EXPECT_EQ(stopped, 1);
  const float z = PlayerZ();
  Frames(30);
  EXPECT_EQ(PlayerZ(), z);
  EXPECT_EQ(stopped, 1);
  // The thrower waits for the stop: a tap now throws a ball.
  Tap();
  Frames(30);
  EXPECT_EQ(ctx().BallsManager->CurrCount, 1);
}

TEST_F(ButtonsRound, AnObstacleFreezesIt) {
  Frames(30);
  BroadCastMessage::Eve().OnPlayerImpact.FireEvent(nullptr);
  const glm::vec3 at = model->position();
  Key("left", true);
  Frames(30);
  EXPECT_TRUE(model->isFrozen());
  EXPECT_EQ(model->position(), at);
}

}  // namespace
