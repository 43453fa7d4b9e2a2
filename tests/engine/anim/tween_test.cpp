/*
 * Runs tweens and sequences frame by frame and checks the values they write and the callbacks they
 * fire. The Tweens functions make a tween, the TweenSystem added by the fixture advances it each
 * frame, and the returned handle or the target's address serves to complete or kill it. Many
 * tweens write through lambdas that hold references to a test's locals, so they must be finished
 * or killed before those locals go. Linear easing is used wherever a midpoint is checked, so the
 * expected values follow from plain proportion.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/anim/tweens.h"
#include "engine/object/scene.h"
#include "engine/random/random.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

class TweenTest : public EngineTest {
protected:
  TweenTest() {
    tweens_ = &engine().AddSystem<TweenSystem>();
    BootEmpty();
    Frames(1);  // past the first frame, which has no delta
  }
  SceneObject& Obj(const std::string& name = "obj") { return scene().CreateObject(name); }
  // Runs whole seconds of 60 frames.
  void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
  TweenSystem& tweens() { return *tweens_; }

private:
  TweenSystem* tweens_ = nullptr;
};

TEST_F(TweenTest, SequenceRunsItemsAndCallbacksOnItsTimeline) {
  SceneObject& o = Obj();
  Transform& t = o.transform();
  std::vector<std::string> events;
  // The name is captured by copy, because the callback runs long after the argument has gone. The
  // frame number is read when the callback fires, not when it is made.
  auto at = [&](const std::string& what) {
    return [&, what] { events.push_back(what + "@" + std::to_string(engine().time().frameCount)); };
  };
  long long f0 = engine().time().frameCount;
  Tweens::NewSequence()
      .AppendInterval(0.5f)
      .AppendCallback(at("shown"))
      .Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Join(Tweens::Scale(t, 2, 0.5f).SetEase(Ease::Linear))
      .Insert(0.25f, Tweens::LocalMove(t, {0, 0, 5}, 0.0f))
      .AppendCallback(at("end"))
      .OnComplete(at("done"));
  Seconds(0.2f);
  EXPECT_EQ(t.localPosition, glm::vec3(0));
  Seconds(0.55f);  // 0.75 s in: halfway through the move and the joined scale
  EXPECT_NEAR(t.localPosition.x, 0.5f, 1e-3);
  EXPECT_NEAR(t.localScale.y, 1.5f, 1e-3);
  // The inserted zero-length move put z at 5 at 0.25 s; the later move started from there.
  EXPECT_NEAR(t.localPosition.z, 2.5f, 1e-3);
  Seconds(0.5f);
  EXPECT_NEAR(t.localPosition.x, 1, 1e-6);
  // The sequence starts counting in the frame after it was made.
  std::vector<std::string> expected = {"shown@" + std::to_string(f0 + 30),
                                       "end@" + std::to_string(f0 + 60),
                                       "done@" + std::to_string(f0 + 60)};
  // The end callback and the completion share frame f0 + 60, and the list fixes their order: the
  // sequence's own last item comes before OnComplete.
  EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, KillStopsWhereItIsCompleteJumpsToTheEnd) {
  struct Case {
    const char* what;
    bool useComplete, flag;  // Complete(withCallbacks=flag) or Kill(complete=flag)
    // A negative endX means the object stays where it was when stopped; any other value is the
    // expected final x.
    float endX;
    int completes;
  };
  const Case cases[] = {
      {"kill", false, false, -1, 0},
      {"kill completing", false, true, 4, 1},
      {"complete", true, true, 4, 1},
      {"complete quietly", true, false, 4, 0},
  };
  for (const Case& c : cases) {
    Transform& t = Obj(c.what).transform();
    int completes = 0, kills = 0;
    Tween tw = Tweens::LocalMove(t, {4, 0, 0}, 1)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { ++completes; })
                   .OnKill([&] { ++kills; });
    Seconds(0.5f);
    float mid = t.localPosition.x;
    if (c.useComplete)
      tw.Complete(c.flag);
    else
      tw.Kill(c.flag);
    // This second is longer than what was left of the tween, so one that had survived the kill
    // would move on from mid and be noticed.
    Seconds(1);
    EXPECT_FALSE(tw.IsActive()) << c.what;
    EXPECT_NEAR(t.localPosition.x, c.endX < 0 ? mid : c.endX, 1e-6) << c.what;
    EXPECT_EQ(completes, c.completes) << c.what;
    // OnKill fires once in all four cases, whether the tween was completed or cut off, with or
    // without completion callbacks.
    EXPECT_EQ(kills, 1) << c.what;
  }
}

TEST_F(TweenTest, LinkedTweenDiesWithItsObject) {
  SceneObject& owner = Obj("owner");
  float value = 0;
  int kills = 0;
  Tween tw = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 1)
                 .SetLink(owner)
                 .OnKill([&] { ++kills; });
  // A transform tween dies with the object it moves even without a link.
  SceneObject& moved = Obj("moved");
  Tween mv = Tweens::Move(moved.transform(), {3, 3, 3}, 1);
  Seconds(0.25f);
  scene().Destroy(owner);
  scene().Destroy(moved);
  Seconds(1);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(mv.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_LT(value, 10);
  // A dead handle is harmless.
  tw.Kill(true);
  tw.Complete();
  // A handle whose tween is gone still answers, with a duration of zero.
  EXPECT_EQ(tw.Duration(), 0);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float after;  // seconds
    float expected;
  };
  // Each loop lasts 1 s and goes from 0 to 1. At 2.5 s Restart is at 0.5 again while Incremental
  // has added two full loops and stands at 2.5; Yoyo at 1.25 s is a quarter of the way back, at
  // 0.75.
  const Case cases[] = {
      {LoopType::Restart, 3, 2.5f, 0.5f},  // third loop, halfway
      {LoopType::Restart, 3, 5, 1},        // done: at the end
      {LoopType::Yoyo, 2, 1.25f, 0.75f},   // coming back
      {LoopType::Yoyo, 2, 5, 0},           // back at the start
      {LoopType::Incremental, 3, 2.5f, 2.5f},
      {LoopType::Incremental, 3, 5, 3},
  };
  for (const Case& c : cases) {
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type);
    Seconds(c.after);
    EXPECT_NEAR(v, c.expected, 1e-3) << int(c.type) << " after " << c.after;
    // The lambdas refer to this pass's v, so a tween still running must be removed before v goes
    // out of scope.
    Tweens::KillAll();
  }
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  float v = 0;
  int completes = 0;
  Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1)
                 .OnComplete([&] { ++completes; });
  Seconds(1.25f);  // a quarter into the second loop
  // An endless tween has no final end to jump to, so it goes to the end of the loop it is in: from
  // 0.25 to 1.
  tw.Complete();
  EXPECT_EQ(v, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, EndlessTimerSequenceFiresEverySecond) {
  int ticks = 0;
  Sequence timer =
      Tweens::NewSequence().AppendInterval(1).AppendCallback([&] { ++ticks; }).SetLoops(-1);
  Seconds(5.5f);
  EXPECT_EQ(ticks, 5);
  EXPECT_TRUE(timer.IsActive());
  // A long hitch runs every loop it covers.
  clock().Skip(0.3);
  Seconds(0.5f);
  // 5.5 s, the 0.3 s hitch and another 0.5 s make 6.3 s, so the sixth tick has come and the
  // seventh has not.
  EXPECT_EQ(ticks, 6);
  timer.Kill();
  Seconds(2);
  EXPECT_EQ(ticks, 6);
}

TEST_F(TweenTest, RestartingSequenceRewindsItsChildren) {
  Transform& t = Obj().transform();
  t.localPosition = {1, 0, 0};
  int steps = 0;
  Tweens::NewSequence()
      .Append(Tweens::LocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMove(t, {2, 2, 0}, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2)
      .OnStepComplete([&] { ++steps; });
  // The second loop begins where the first move starts, not where the second one does.
  Seconds(1);
  EXPECT_NEAR(t.localPosition.x, 1, 1e-3);
  Frames(1);
  // The first move covers one unit in half a second, or 2/60 per frame, counted from the rewound x
  // of 1.
  EXPECT_NEAR(t.localPosition.x, 1 + 2.0f / 60, 1e-3);
  Seconds(0.25f);
  // The second loop is still in its first move, so y must be back at 0 and not at the 2 the
  // previous loop left.
  EXPECT_NEAR(t.localPosition.y, 0, 1e-6);
  Seconds(1);
  EXPECT_EQ(t.localPosition, glm::vec3(2, 2, 0));
  EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, ShakeEndsExactlyWhereItStarted) {
  Random::Seed(7);
  Transform& body = Obj().transform();
  body.localPosition = {0.3f, 1.7f, -2.1f};
  const glm::vec3 home = body.localPosition;
  Tweens::ShakePosition(body, 0.5f, 0.25f, 10, 90, false, true);
  Seconds(0.2f);
  EXPECT_NE(body.localPosition, home);
  // The limit is 0.45. Even with all three axes off by the full 0.25 at once, the length would be
  // about 0.433.
  EXPECT_LE(glm::length(body.localPosition - home), 0.25f * 1.8f);
  // A hit mid-shake: settle at once without callbacks, then shake again from home.
  int completes = 0;
  // The first shake must be settled before the next begins, or the second would take a displaced
  // position as its home. Comparing for exact equality shows that no drift is left behind.
  Tweens::Complete(&body, false);
  EXPECT_EQ(body.localPosition, home);
  Tweens::ShakePosition(body, 0.5f, 0.25f).OnComplete([&] { ++completes; });
  Seconds(1);
  EXPECT_EQ(body.localPosition, home);
  EXPECT_EQ(completes, 1);

  const glm::quat rot = glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 2, 3)));
  body.localRotation = rot;
  Tweens::ShakeRotation(body, 0.3f, 30);
  Seconds(0.1f);
  EXPECT_NE(body.localRotation, rot);
  Seconds(0.5f);
  EXPECT_EQ(body.localRotation, rot);
}

TEST_F(TweenTest, DelayStartsFromTheValueAtTheEndOfTheDelay) {
  Transform& t = Obj().transform();
  Tween tw = Tweens::LocalMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Seconds(0.25f);
  t.localPosition.x = 6;  // moved by someone else during the delay
  Seconds(0.25f);
  EXPECT_NEAR(t.localPosition.x, 6, 1e-4);
  Seconds(0.5f);
  // The move starts from 6, not 0: half of the way from 6 to 10 is 8. Elapsed leaves out the
  // delay, so it reads 0.5 after a full second.
  EXPECT_NEAR(t.localPosition.x, 8, 1e-3);
  EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-3);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  Transform& a = Obj("a").transform();
  Transform& b = Obj("b").transform();
  Tweens::Move(a, {1, 1, 1}, 1);
  Tweens::Scale(a, 3, 1);
  Tween other = Tweens::Scale(b, 3, 1);
  EXPECT_TRUE(Tweens::IsTweening(&a));
  // Kill returns how many tweens it stopped, here the move and the scale of a. No frame has run
  // since they were made, so a keeps its scale of 1.
  EXPECT_EQ(Tweens::Kill(&a), 2);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_TRUE(other.IsActive());
  Seconds(1);
  EXPECT_EQ(a.localScale, glm::vec3(1));
  EXPECT_EQ(b.localScale, glm::vec3(3));
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndErrorsAreLogged) {
  int after = 0;
  Sequence seq;
  // The handle is declared first and assigned afterwards, so that the callback, which holds it by
  // reference, finds the running sequence in it. After the kill the next callback at the same
  // moment must not run.
  seq = Tweens::NewSequence()
            .AppendInterval(0.1f)
            .AppendCallback([&] { seq.Kill(); })
            .AppendCallback([&] { ++after; });
  Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("tween boom"); });
  int fine = 0;
  Tweens::DelayedCall(0.2f, [&] { ++fine; });
  Seconds(0.5f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(after, 0);
  EXPECT_EQ(log->Count(log::Level::Error, "tween boom"), 1);
  EXPECT_EQ(fine, 1);
  // Killed, failed and finished tweens must all have left the system.
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, RealClockTweenIgnoresTheDeltaCap) {
  float scaled = 0, real = 0;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1, 1)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  Frames(1);
  clock().Skip(0.5);  // a hitch: the scaled delta is capped at a third of a second
  Frames(1);
  // The real clock advances by 0.5 + 1/60, about 0.517 s, and the scaled one by the cap of 0.333
  // s. Both tweens run from 0 to 1 in one second, so their values differ by about 0.183.
  EXPECT_NEAR(real - scaled, (0.5f + 1.0f / 60) - 1.0f / 3.0f, 1e-3);
}

TEST_F(TweenTest, FadeWritesOnlyTheAlpha) {
  Color c{0.2f, 0.4f, 0.6f, 1};
  Tweens::FadeColor([&] { return c; }, [&](Color v) { c = v; }, 0, 0.5f);
  Seconds(1);
  EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0}));
}

}  // namespace
