/*
 * Drives a GamePad with injected fingers, keys and joystick buttons and checks the button events
 * it raises. Both of its events feed one list, evs, which Frame() empties before running a single
 * frame, so a test reads exactly what that frame raised. Finger presses and releases reach the pad
 * by direct calls to its pointer handlers, while moves are picked up from the input during the
 * next frame. The pause and edit mode flags are statics, so tests put them back.
 */
#include "src/gameplay/game_pad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "src/core/g.h"
#include "support/engine_fixture.h"

namespace {

// One raised event of either kind. The marker -1 would also be the velocity of a drag one full
// screen width to the left in one frame, so tests must keep their drags shorter.
struct Ev {
  GAME_BUTTON btn;
  bool pressed;
  float vel;  // -1 for OnButtonTouch
  bool operator==(const Ev&) const = default;
};

class GamePadTest : public EngineTest {
protected:
  void SetUp() override {
    BootEmpty();
    auto& o = scene().CreateObject("pad");
    pad = &o.AddComponent<GamePad>();
    pad->OnButtonTouch += [this](GAME_BUTTON b, bool p) { evs.push_back({b, p, -1}); };
    pad->OnButtonTouchVel += [this](GAME_BUTTON b, bool p, float v) { evs.push_back({b, p, v}); };
    Frames(1);
    // Drops what the first frame raised, so that tests start from an empty list.
    evs.clear();
    G::isPause = false;
  }
  void TearDown() override { G::isPause = false; }

  // Injects the finger and runs a frame before calling the handler, so the input already knows the
  // finger when the pad is told of it. That frame's events stay in evs, ahead of the ones the
  // press raises.
  void Down(int64_t id, float x) {
    engine().InjectInput([=](eng::Input& in) { in.FingerDown(id, {x, 100}); });
    Frames(1);
    pad->OnPointerDown(id, {x, 100});
  }
  void MoveTo(int64_t id, float x) {
    engine().InjectInput([=](eng::Input& in) { in.FingerMove(id, {x, 100}); });
  }
  std::vector<Ev> Frame() {
    evs.clear();
    Frames(1);
    return evs;
  }
  int Count(GAME_BUTTON b, bool pressed, bool withVel) const {
    int n = 0;
    for (auto& e : evs)
      if (e.btn == b && e.pressed == pressed && (e.vel != -1) == withVel) ++n;
    return n;
  }

  GamePad* pad = nullptr;
  std::vector<Ev> evs;
};

TEST_F(GamePadTest, IdleRaisesTheReleasedSetEveryFrame) {
  using B = GAME_BUTTON;
  // The lists are compared whole, so the order counts as well: the sides before MAIN, and for the
  // sides both plain events before both velocity ones.
  const std::vector<Ev> released{{B::LEFT, false, -1}, {B::RIGHT, false, -1}, {B::LEFT, false, 0},
                                 {B::RIGHT, false, 0}, {B::MAIN, false, -1},  {B::MAIN, false, 0}};
  EXPECT_EQ(Frame(), released);
  EXPECT_EQ(Frame(), released);
}

TEST_F(GamePadTest, FirstFingerOwnsThePadAndAnyReleaseEndsTheHold) {
  Down(1, 100);
  // Only the last event is looked at, because the frame inside Down() has left its idle events in
  // front of it.
  ASSERT_EQ(evs.back(), (Ev{GAME_BUTTON::MAIN, true, -1}));
  evs.clear();
  pad->OnPointerDown(2, {400, 100});  // a second finger changes nothing
  EXPECT_TRUE(evs.empty());
  MoveTo(2, 480);  // and its moves do not steer
  Frame();
  EXPECT_EQ(Count(GAME_BUTTON::MAIN, true, true), 1);
  for (auto& e : evs) {
    if (e.btn == GAME_BUTTON::MAIN && e.vel != -1) {
      EXPECT_EQ(e.vel, 0.0f);
    }
  }
  evs.clear();
  pad->OnPointerUp(2);  // lifting the second finger ends the first one's hold
  EXPECT_EQ(evs, (std::vector<Ev>{{GAME_BUTTON::MAIN, false, -1}}));
  EXPECT_FALSE(pad->isHolding());
  evs.clear();
  pad->OnPointerUp(1);  // nothing held: nothing raised
  EXPECT_TRUE(evs.empty());
}

TEST_F(GamePadTest, DragTestsAreStrictAndVelocityIsAScreenFraction) {
  // Screen width 540 points; d is the move within one frame.
  struct Case {
    float d;
    bool right, left;
  } cases[] = {{5, false, false}, {-5, false, false}, {5.5f, true, false},
               {-6, false, true}, {0, false, false},  {54, true, false}};
  // A side needs more than 5 points in one frame; 5 itself is not enough. The velocity keeps its
  // sign and is reported even below that limit: 54 / 540 = 0.1, while 5 / 540 is about 0.009 with
  // no side pressed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    Down(7, 200);
    MoveTo(7, 200 + c.d);
    Frame();
    EXPECT_EQ(Count(GAME_BUTTON::RIGHT, true, false), c.right ? 1 : 0);
    EXPECT_EQ(Count(GAME_BUTTON::LEFT, true, false), c.left ? 1 : 0);
    bool seen = false;
    for (auto& e : evs)
      if (e.btn == GAME_BUTTON::MAIN && e.pressed && e.vel != -1) {
        EXPECT_FLOAT_EQ(e.vel, c.d / 540.0f);
        seen = true;
      }
    EXPECT_TRUE(seen);
    // Holding still afterwards: MAIN pressed with velocity 0, every frame.
    for (int i = 0; i < 2; ++i) {
      Frame();
      EXPECT_EQ(Count(GAME_BUTTON::MAIN, true, false), 1);
      EXPECT_EQ(Count(GAME_BUTTON::MAIN, true, true), 1);
      for (auto& e : evs) {
        if (e.btn == GAME_BUTTON::MAIN && e.vel != -1) {
          EXPECT_EQ(e.vel, 0.0f);
        }
      }
    }
    // Ends the hold in the pad and the touch in the input, so the next case can put finger 7 down
    // again.
    pad->OnPointerUp(7);
    engine().InjectInput([](eng::Input& in) { in.FingerUp(7, {0, 0}); });
    Frame();
  }
}

TEST_F(GamePadTest, KeysAndJoystick) {
  engine().InjectInput([](eng::Input& in) { in.KeyDown("r"); });
  Frame();
  EXPECT_EQ(Count(GAME_BUTTON::RESTART, true, false), 1);
  engine().InjectInput([](eng::Input& in) { in.KeyUp("r"); });
  Frame();
  EXPECT_EQ(Count(GAME_BUTTON::RESTART, false, false), 0);  // never a release

  // Each press flips the pause. The release must leave it alone, or the second press would pause
  // again instead of resuming.
  for (bool expected : {true, false}) {
    engine().InjectInput([](eng::Input& in) { in.KeyDown("escape"); });
    Frame();
    EXPECT_EQ(G::isPause, expected);
    engine().InjectInput([](eng::Input& in) { in.KeyUp("escape"); });
    Frame();
  }

  engine().InjectInput([](eng::Input& in) {
    in.JoystickButton(2, 0, true);
    in.JoystickButton(3, 0, true);
  });
  Frame();
  // The idle set carries one MAIN released of its own; the joysticks add one press in all.
  EXPECT_EQ(Count(GAME_BUTTON::MAIN, true, false), 1);
  engine().InjectInput([](eng::Input& in) { in.JoystickButton(2, 0, false); });
  Frame();
  // One from the idle set and one from joystick 2 letting go, although joystick 3 still holds its
  // button.
  EXPECT_EQ(Count(GAME_BUTTON::MAIN, false, false), 2);

  engine().SendApplicationPause(true);
  EXPECT_TRUE(G::isPause);
  engine().SendApplicationPause(false);
  EXPECT_FALSE(G::isPause);
}

TEST_F(GamePadTest, StartShowsTheEditorButtonOnlyInEditMode) {
  for (bool edit : {true, false}) {
    G::isEditMode = edit;
    auto& o = scene().CreateObject("pad2");
    auto& menu = scene().CreateObject("menu");
    auto& ed = scene().CreateObject("editor");
    auto& restart = scene().CreateObject("restart");
    auto& surface = scene().CreateObject("surface");
    // Starts switched off, so finding it active below proves that the pad turned it on.
    surface.SetActive(false);
    auto& p = o.AddComponent<GamePad>();
    p.menuBtn = &menu;
    p.editorBtn = &ed;
    p.restartBtn = &restart;
    p.singleButton = &surface;
    // Start runs in this frame, so the four buttons have to be assigned before it.
    Frames(1);
    EXPECT_EQ(ed.activeSelf(), edit);
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FALSE(restart.activeSelf());
    EXPECT_TRUE(surface.activeSelf());
  }
  // The last pass left the static at false.
  G::isEditMode = true;
}

}  // namespace
