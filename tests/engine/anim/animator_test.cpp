/*
 * Runs an Animator through frames at sixty a second and checks the pose it writes, the events it
 * sends and the state it reports. The fixture puts the Animator and a Listener on a parent object
 * and lets the states move its child, so the child's local height shows which state plays and how
 * far it has come. States are added first; the first one added is the default, taken up when the
 * scene starts or the object is shown again. Events arrive both through the onEvent delegate and
 * through the receiver component.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

struct Listener : Component, AnimationEventReceiver {
  std::vector<std::string> heard;
  void OnAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

class AnimatorTest : public EngineTest {
protected:
  AnimatorTest() {
    BootEmpty();
    root_ = &scene().CreateObject("gun");
    arm_ = &scene().CreateObject("arm", root_);
    // A scale other than 1 lets a test tell a kept rest pose from one reset to the identity.
    arm_->transform().localScale = {2, 2, 2};
    anim_ = &root_->AddComponent<Animator>();
    listener_ = &root_->AddComponent<Listener>();
  }
  // A state that holds the arm at a height, or raises it linearly.
  AnimatorState Height(const std::string& name, float from, float to, float duration, bool loop) {
    AnimatorState s;
    s.name = name;
    s.duration = duration;
    s.loop = loop;
    s.tracks.push_back({"arm", Channel::PositionY, AnimationCurve::Linear(0, from, duration, to)});
    return s;
  }
  // Adding a half rounds to the nearest frame, so a product that falls just short of a whole
  // number does not lose a frame when cut to int.
  void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
  float ArmY() const { return arm_->transform().localPosition.y; }

  SceneObject* root_;
  SceneObject* arm_;
  Animator* anim_;
  Listener* listener_;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndHoldsItsEnd) {
  anim_->AddState(Height("raise", 0, 2, 1, false));
  Frames(1);  // Start picks the first state
  EXPECT_EQ(anim_->currentStateName(), "raise");
  Seconds(0.5f);
  EXPECT_NEAR(ArmY(), 1, 0.05);
  EXPECT_NEAR(anim_->normalizedTime(), 0.5f, 0.03);
  Seconds(2);
  EXPECT_FLOAT_EQ(ArmY(), 2);
  EXPECT_FLOAT_EQ(anim_->normalizedTime(), 1);
  // Channels without a track keep the rest pose.
  EXPECT_EQ(arm_->transform().localScale, glm::vec3(2));
  // Play starts over.
  anim_->Play("raise");
  Frames(1);
  EXPECT_LT(ArmY(), 0.1f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheOldPose) {
  anim_->AddState(Height("low", 0, 0, 1, true));
  anim_->AddState(Height("high", 10, 10, 1, true));
  Frames(2);
  anim_->CrossFade("high", 0.5f);
  EXPECT_EQ(anim_->currentStateName(), "high");
  // Half of the 0.5 s fade has passed, so both poses weigh the same: midway between 0 and 10 is 5.
  Seconds(0.25f);
  EXPECT_TRUE(anim_->IsInTransition());
  EXPECT_NEAR(ArmY(), 5, 0.2);
  Seconds(0.5f);
  EXPECT_FALSE(anim_->IsInTransition());
  EXPECT_FLOAT_EQ(ArmY(), 10);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
  AnimatorState loop = Height("aim", 0, 1, 1, true);
  loop.events = {{0.5f, "OnGunPrepared"}};
  anim_->AddState(loop);
  AnimatorState once = Height("show", 0, 1, 1, false);
  // Events at the very start and the very end of a state that does not loop must each fire once,
  // even though the state is held for two more seconds.
  once.events = {{0.0f, "begin"}, {1.0f, "end"}};
  anim_->AddState(once);
  std::vector<std::string> viaDelegate;
  anim_->onEvent += [&](std::string name) { viaDelegate.push_back(name); };

  anim_->Play("aim");
  Seconds(2.6f);  // passes at 0.5, 1.5 and 2.5
  EXPECT_EQ(viaDelegate.size(), 3u);
  EXPECT_EQ(listener_->heard, viaDelegate);
  EXPECT_NEAR(anim_->normalizedTime(), 2.6f, 0.03);

  viaDelegate.clear();
  anim_->Play("show");
  Seconds(3);
  EXPECT_EQ(viaDelegate, (std::vector<std::string>{"begin", "end"}));

  // Hidden and shown again, as the boss's gun is: the default state plays from its start.
  viaDelegate.clear();
  root_->SetActive(false);
  Seconds(1);
  root_->SetActive(true);
  EXPECT_EQ(anim_->currentStateName(), "aim");
  // The 0.6 s pass the event at 0.5 s once. A state resumed midway, or events sent while hidden,
  // would give another list.
  Seconds(0.6f);
  EXPECT_EQ(viaDelegate, std::vector<std::string>{"OnGunPrepared"});
}

TEST_F(AnimatorTest, HandlerMayChangeStateAndUnknownStatesAreLogged) {
  AnimatorState a = Height("a", 0, 1, 1, false);
  // The handler leaves this state at 0.25 s, so its event at 0.5 s must not fire although the run
  // lasts 1.5 s.
  a.events = {{0.25f, "switch"}, {0.5f, "never"}};
  anim_->AddState(a);
  anim_->AddState(Height("b", 5, 5, 1, false));
  std::vector<std::string> heard;
  anim_->onEvent += [&](std::string name) {
    heard.push_back(name);
    if (name == "switch") anim_->Play("b");
  };
  anim_->Play("a");
  Seconds(1.5f);
  EXPECT_EQ(heard, std::vector<std::string>{"switch"});
  EXPECT_EQ(anim_->currentStateName(), "b");
  anim_->Play("missing");
  EXPECT_EQ(anim_->currentStateName(), "b");
  EXPECT_EQ(log->Count(log::Level::Warning, "no state 'missing'"), 1);
}

TEST_F(AnimatorTest, PoseFunctionAndEulerTracks) {
  AnimatorState s;
  s.name = "spin";
  s.duration = 1;
  s.tracks.push_back({"arm", Channel::RotationY, AnimationCurve::Linear(0, 0, 1, 90)});
  // Poses are keyed by path, and the empty path is the Animator's own object. At the end t is 1,
  // which puts x at 3.
  s.pose = [](float t, Pose& pose) { pose[""].position.x = 3 * t; };
  anim_->AddState(s);
  Seconds(2);
  // A quarter turn about Y carries the +Z axis onto +X, so x reads the 90 degrees directly.
  glm::vec3 fwd = arm_->transform().localRotation * glm::vec3(0, 0, 1);
  EXPECT_NEAR(fwd.x, 1, 1e-4);
  EXPECT_FLOAT_EQ(root_->transform().localPosition.x, 3);
}

}  // namespace
