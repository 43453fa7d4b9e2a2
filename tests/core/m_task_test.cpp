// Timed tasks on the real clock: delayed calls, progress tasks, loops, and the command list.
#include "src/core/m_task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/time/time.h"
#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MTaskTest : public EngineTest {
protected:
  // The scene is booted before each test, because owners are created in it and tasks take their
  // time from its frames.
  void SetUp() override {
    BootEmpty();
    Frames(3);  // away from the first frame, whose delta is 0
  }
  // Tasks receive a reference, not a pointer, so they can notice that the owner has been
  // destroyed.
  eng::ObjectRef Owner() { return eng::ObjectRef(&scene().CreateObject("owner")); }
  // Destruction is immediate, so the owner is already dead before the next frame starts.
  void Kill(const eng::ObjectRef& o) {
    scene().DestroyImmediate(*static_cast<eng::SceneObject*>(o.Get()));
  }
  std::vector<std::string> ErrorLines() {
    std::vector<std::string> out;
    for (const auto& l : log->Lines())
      if (l.level == eng::log::Level::Error) out.push_back(l.text);
    return out;
  }
  // Frames until the predicate holds, at most `limit`; the count taken.
  template <class P>
  int FramesUntil(P done, int limit = 600) {
    int n = 0;
    // The predicate is tested before each frame, so a condition that already holds costs none. A
    // result equal to the limit can mean that it was not met; the default is ten seconds of
    // frames.
    while (!done() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(MTaskTest, ZeroOrNegativeDelayRunsInsideTheCall) {
  int calls = 0;
  MTask::Run(0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  MTask::Run(-1, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  MTask::Run(Owner(), 0, [&] { ++calls; });
  EXPECT_EQ(calls, 3);
  // Nothing may be left in the scheduler, or the call could run a second time in the frames below.
  EXPECT_EQ(engine().scheduler().size(), 0u);
  Frames(5);
  EXPECT_EQ(calls, 3);
}

TEST_F(MTaskTest, DelayedCallWaitsForItsTimeAndOnlyForALiveOwner) {
  // The third reference is left empty and counts as a dead owner, so its call is dropped even with
  // no delay to wait for.
  eng::ObjectRef keeps = Owner(), dies = Owner(), empty;
  int kept = 0, killed = 0, none = 0;
  MTask::Run(keeps, 0.2f, [&] { ++kept; });
  MTask::Run(dies, 0.2f, [&] { ++killed; });
  MTask::Run(empty, 0.0f, [&] { ++none; });
  Frames(6);  // 0.1 s
  Kill(dies);
  EXPECT_EQ(kept, 0);
  // A delay of 0.2 s is 12 frames at 60 per second. Six have passed, so about six more are
  // expected, with one frame of tolerance for rounding.
  int waited = 6 + FramesUntil([&] { return kept > 0; });
  EXPECT_EQ(kept, 1);
  EXPECT_NEAR(waited, 12, 1);
  Frames(30);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(killed, 0);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(MTaskTest, DelayedCallErrorsAreLoggedWithTheirText) {
  MTask::Run(Owner(), 0, [] { throw std::runtime_error("owned broke"); });
  MTask::Run(0.2f, [] { throw std::runtime_error("free broke"); });
  MTask::Run(0.25f, [] { throw 1; });
  Frames(20);
  // The lines come in the order the calls fall due: at once, after 0.2 s, then after 0.25 s. A
  // call without an owner adds its delay to the message, and a thrown value that is not a standard
  // exception has no text to show.
  EXPECT_THAT(ErrorLines(), ElementsAre("MTaskRun> owned broke", "MTaskRun> free broke tm: 0.2",
                                        "MTaskRun> unknown error tm: 0.25"));
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(MTaskTest, HalfSecondProgressAtSixtyFramesPerSecond) {
  std::vector<float> values;
  int completed = 0;
  size_t callsAtCompletion = 0;
  MTask::Run(
      0, 0.5f, [&](float f) { values.push_back(f); },
      [&] {
        ++completed;
        // The number of steps is noted at completion so that a step arriving afterwards would be
        // detected.
        callsAtCompletion = values.size();
      });
  ASSERT_EQ(values.size(), 1u);  // the first step runs inside the call
  EXPECT_EQ(values[0], 0.0f);
  Frames(60);
  // Half a second holds 30 steps with values 0/30, 1/30 and so on up to 29/30, about 0.97. The
  // value 1 is not reported; the completion call takes its place.
  EXPECT_NEAR(double(values.size()), 30.0, 1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(callsAtCompletion, values.size());
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
  EXPECT_LT(values.back(), 1.0f);
  EXPECT_GT(values.back(), 0.9f);
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(MTaskTest, ProgressAfterADelayStartsAtZeroInTheFrameTheDelayEnds) {
  std::vector<float> values;
  std::vector<long long> frames;
  MTask::Run(
      0.25f, 0.25f,
      [&](float f) {
        values.push_back(f);
        frames.push_back(engine().time().frameCount);
      },
      nullptr);
  long long started = engine().time().frameCount;
  EXPECT_THAT(values, IsEmpty());
  Frames(40);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values[0], 0.0f);
  // The delay of 0.25 s takes 15 frames, and the span of 0.25 s then gives another 15 steps.
  // Progress is measured from the end of the delay, so the first value is 0 and not a half.
  EXPECT_NEAR(double(frames[0] - started), 15.0, 1.0);
  EXPECT_NEAR(double(values.size()), 15.0, 1.0);
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

// A span of zero leaves no fraction to compute, so the task reports 1 in each step and lasts one
// second, about 60 calls.
TEST_F(MTaskTest, ZeroSpanReportsOneForASecondThenCompletes) {
  std::vector<float> values;
  int completed = 0;
  MTask::Run(
      Owner(), 0, 0, [&](float f) { values.push_back(f); }, [&] { ++completed; });
  Frames(59);
  EXPECT_EQ(completed, 0);
  Frames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(double(values.size()), 60.0, 1.0);
  for (float v : values) EXPECT_EQ(v, 1.0f);
}

TEST_F(MTaskTest, ProgressErrorsAreLoggedOnceAndStopTheTask) {
  int calls = 0, completed = 0;
  MTask::Run(
      0, 1.0f,
      [&](float f) {
        ++calls;
        // With a span of 60 frames, step 30 has the value 0.5 and passes; the next one throws,
        // which makes about 31 calls. Rounding near 0.5 can shift this by one.
        if (f > 0.5f) throw std::runtime_error("step broke");
      },
      [&] { ++completed; });
  // The step callback may be null. This task ends after 0.1 s, so its error is logged before the
  // one that the longer task raises after half a second.
  MTask::Run(0, 0.1f, nullptr, [] { throw std::runtime_error("done broke"); });
  Frames(120);
  EXPECT_THAT(ErrorLines(), ElementsAre("MTaskRun> done broke", "MTaskRun> step broke"));
  EXPECT_EQ(completed, 0);
  EXPECT_NEAR(double(calls), 31.0, 1.0);
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(MTaskTest, ProgressWithADyingOwnerKeepsItsTimingButCallsNoMore) {
  eng::ObjectRef owner = Owner();
  int calls = 0, completed = 0;
  MTask::Run(
      owner, 0, 1.0f, [&](float) { ++calls; }, [&] { ++completed; });
  Frames(9);
  Kill(owner);
  Frames(30);
  // One call ran inside Run and nine in the frames before the owner died, so the total must stay
  // at ten.
  EXPECT_EQ(calls, 10);
  // Only 39 of the 60 frames have passed. The dead owner silences the callbacks but does not
  // remove the task.
  EXPECT_EQ(engine().scheduler().size(), 1u);  // still running out its second
  Frames(40);
  EXPECT_EQ(engine().scheduler().size(), 0u);
  EXPECT_EQ(completed, 0);
}

// Starts a half-second progress task from one phase of a frame, as the game's components
// do, and notes the frame of every call.
struct ProgressStarter : eng::Component {
  enum class Phase { Start, Update, LateUpdate };
  Phase phase = Phase::Update;
  long long startFrame = -1, completeFrame = -1;
  int completions = 0;
  std::vector<long long> frames;
  std::vector<float> values;

  void Begin(Phase now) {
    // Update and LateUpdate run in every frame, so the start frame also serves as a mark that the
    // task has begun and must not begin again.
    if (now != phase || startFrame >= 0) return;
    startFrame = eng::Time::frameCount();
    // Both callbacks capture this component, so it has to outlive the half-second task.
    MTask::Run(
        0, 0.5f,
        [this](float f) {
          frames.push_back(eng::Time::frameCount());
          values.push_back(f);
        },
        [this] {
          ++completions;
          completeFrame = eng::Time::frameCount();
        });
  }
  void Start() override { Begin(Phase::Start); }
  void Update() override { Begin(Phase::Update); }
  void LateUpdate() override { Begin(Phase::LateUpdate); }
};

TEST_F(MTaskTest, ProgressStartedInsideAFrameStepsOncePerFrameFromThatFrame) {
  using Phase = ProgressStarter::Phase;
  for (Phase phase : {Phase::Start, Phase::Update, Phase::LateUpdate}) {
    SCOPED_TRACE(int(phase));
    // Starters from earlier rounds stay in the scene, but they have already begun and start no
    // further task.
    auto& p = scene().CreateObject("starter").AddComponent<ProgressStarter>();
    p.phase = phase;
    Frames(60);
    ASSERT_GE(p.startFrame, 0);
    ASSERT_FALSE(p.frames.empty());
    EXPECT_EQ(p.frames.front(), p.startFrame);
    for (size_t i = 1; i < p.frames.size(); ++i)
      ASSERT_EQ(p.frames[i], p.frames[i - 1] + 1) << "call " << i;  // one step in each frame
    EXPECT_NEAR(double(p.frames.size()), 30.0, 1.0);
    // Each frame adds one 1/60 s delta to the half second.
    for (size_t i = 0; i < p.values.size(); ++i)
      EXPECT_NEAR(p.values[i], float(i) / 30.0f, 1e-4f) << "call " << i;
    EXPECT_LT(p.values.back(), 1.0f);
    EXPECT_EQ(p.completions, 1);
    // Completion takes a frame of its own: with 30 steps the last falls 29 frames after the start
    // and the completion 30 frames after it.
    EXPECT_EQ(p.completeFrame, p.frames.back() + 1);
    EXPECT_EQ(engine().scheduler().size(), 0u);
  }
}

TEST_F(MTaskTest, TasksRunOnTheRealClock) {
  // A scale of zero stops scaled time completely, so a task that used it would stay at its first
  // value.
  engine().mutableTime().timeScale = 0.0f;
  std::vector<float> values;
  MTask::Run(
      0, 0.5f, [&](float f) { values.push_back(f); }, nullptr);
  Frames(60);
  EXPECT_NEAR(double(values.size()), 30.0, 1.0);
  EXPECT_GT(values.back(), 0.9f);
}

TEST_F(MTaskTest, TasksSurviveASceneSwitchButOwnersFromTheOldSceneDoNot) {
  engine().scenes().Register("next", [](eng::Scene&) {});
  int free = 0, owned = 0;
  MTask::Run(0.1f, [&] { ++free; });
  // The owner belongs to the scene about to be replaced and is gone before the six frames of the
  // delay are over. The task without an owner is kept by the scheduler, which outlasts the switch.
  MTask::Run(Owner(), 0.1f, [&] { ++owned; });
  engine().scenes().Load("next");
  Frames(20);
  EXPECT_EQ(engine().scenes().activeName(), "next");
  EXPECT_EQ(free, 1);
  EXPECT_EQ(owned, 0);
}

TEST_F(MTaskTest, LoopRunsItsPeriodsThenEnds) {
  std::vector<float> during;
  int periods = 0;
  bool finalCalled = false;
  // The period callback would agree to 99 periods, so it is the limit of three that ends this
  // loop. Three periods of 0.1 s are 18 frames, with a tolerance of one frame per period. Running
  // out of periods does not call the last callback.
  MTask::Loop(
      Owner(), 0.1f, 3, [&] { return ++periods < 100; }, [&](float f) { during.push_back(f); },
      [&](bool) { finalCalled = true; });
  Frames(120);
  EXPECT_EQ(periods, 3);
  EXPECT_EQ(engine().scheduler().size(), 0u);
  EXPECT_FALSE(finalCalled);
  EXPECT_NEAR(double(during.size()), 18.0, 3.0);
  for (float f : during) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(during.front(), 0.0f);
}

TEST_F(MTaskTest, EndlessLoopEndsByItsAnswerOrItsOwner) {
  // A period count of -1 sets no limit. The first loop stops when its callback returns false at
  // the fifth period, about 15 frames in; the second keeps answering true, so only the death of
  // its owner can end it.
  int periods = 0;
  MTask::Loop(
      Owner(), 0.05f, -1, [&] { return ++periods < 5; }, nullptr, nullptr);
  eng::ObjectRef owner = Owner();
  int ownedPeriods = 0;
  MTask::Loop(
      owner, 0.05f, -1, [&] { return ++ownedPeriods > 0; }, nullptr, nullptr);
  Frames(30);
  Kill(owner);
  int atDeath = ownedPeriods;
  EXPECT_GT(atDeath, 3);
  Frames(60);
  EXPECT_EQ(periods, 5);
  EXPECT_EQ(ownedPeriods, atDeath);
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(MTaskTest, LoopWithInvalidArgumentsWarnsAndStartsNothing) {
  int calls = 0;
  MTask::Loop(
      Owner(), 0, 3, [&] { return ++calls > 0; }, [&](float) { ++calls; }, nullptr);
  MTask::Loop(
      Owner(), 0.1f, 0, [&] { return ++calls > 0; }, [&](float) { ++calls; }, nullptr);
  Frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine().scheduler().size(), 0u);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "MTaskRun.Loop> elapsedTime == 0"), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "MTaskRun.Loop> periodCount == 0"), 1);
  // The total of two shows that each rejected call gave its one warning and no other message.
  EXPECT_EQ(log->Count("MTaskRun"), 2);
}

TEST_F(MTaskTest, LoopErrorsEndTheLoop) {
  int during = 0;
  // The third tick throws within the first half-second period, so a count of exactly three proves
  // that the remaining ticks and periods were abandoned.
  MTask::Loop(
      Owner(), 0.5f, 5, nullptr,
      [&](float) {
        if (++during == 3) throw std::runtime_error("tick broke");
      },
      nullptr);
  // The period callback's error is not the loop's to catch; the scheduler logs it.
  int periods = 0;
  MTask::Loop(
      Owner(), 0.05f, 5,
      [&]() -> bool {
        ++periods;
        throw std::runtime_error("period broke");
      },
      nullptr, nullptr);
  Frames(60);
  EXPECT_EQ(during, 3);
  EXPECT_EQ(periods, 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "MTaskRun.Loop> tick broke"), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "period broke"), 1);
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST(Cmd, RunListRunsWhatWasCollectedBeforeItBegan) {
  Cmd cmd;
  cmd.RunList();  // empty: nothing happens
  std::vector<std::string> calls;
  cmd.Add([&] { calls.push_back("one"); });
  // A command added while the list runs waits for the next RunList, so a command that adds itself
  // again cannot keep one run going forever.
  cmd.Add([&] {
    calls.push_back("two");
    cmd.Add([&] { calls.push_back("deferred"); });
  });
  cmd.RunList();
  EXPECT_THAT(calls, ElementsAre("one", "two"));
  EXPECT_EQ(cmd.size(), 1u);
  calls.clear();
  cmd.RunList();
  EXPECT_THAT(calls, ElementsAre("deferred"));
  EXPECT_EQ(cmd.size(), 0u);
}

TEST(Cmd, AnErrorEndsTheBatchAndDropsTheRest) {
  Cmd cmd;
  std::vector<std::string> calls;
  cmd.Add([&] { calls.push_back("before"); });
  cmd.Add([] { throw std::runtime_error("cmd broke"); });
  cmd.Add([&] { calls.push_back("after"); });
  // The error reaches the caller, and the batch has already left the list by then. The command
  // behind the failing one is therefore lost, and the next RunList finds nothing to do.
  EXPECT_THROW(cmd.RunList(), std::runtime_error);
  EXPECT_EQ(cmd.size(), 0u);
  cmd.RunList();
  EXPECT_THAT(calls, ElementsAre("before"));
}

}  // namespace
