// The per-frame steps under the timed tasks, and where they sit in the frame.
#include "engine/core/scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;

TEST(Scheduler, StepsAddedDuringAFrameWaitForTheNextAndErrorsEndOnlyTheirStep) {
  eng::log::ScopedCapture log;
  eng::Scheduler s;
  std::vector<std::string> calls;
  auto once = [&](std::string name) {
    return [&calls, name] {
      calls.push_back(name);
      return false;
    };
  };
  int left = 2;
  s.Add([&] {
    calls.push_back("counted");
    return --left > 0;
  });
  s.Add([&]() -> bool { throw std::runtime_error("step failed"); });
  s.Add([&] {
    calls.push_back("spawner");
    s.Add(once("spawned"));
    return false;
  });
  s.BeginFrame();
  s.Add(once("before the pass"));  // as from an Update of the same frame
  s.RunFrame();
  s.Add(once("after the pass"));  // as from a LateUpdate
  s.RunFrame();                   // a second pass in one frame runs nothing
  EXPECT_THAT(calls, ElementsAre("counted", "spawner"));
  EXPECT_EQ(log->Count(eng::log::Level::Error, "step failed"), 1);
  EXPECT_EQ(s.size(), 4u);
  calls.clear();
  s.BeginFrame();
  s.RunFrame();
  EXPECT_THAT(calls, ElementsAre("counted", "before the pass", "spawned", "after the pass"));
  EXPECT_EQ(s.size(), 0u);
}

// With every earlier step still going, a step added during the frame already sits where the
// list closes up to: it must stay as it is (libc++ empties a std::function moved into itself).
TEST(Scheduler, AStepAddedBehindStepsThatAllGoOnIsKept) {
  eng::Scheduler s;
  int ticks = 0, added = 0;
  s.Add([&] {
    ++ticks;
    return true;
  });
  s.BeginFrame();
  s.Add([&] {
    ++added;
    return false;
  });
  s.RunFrame();
  s.BeginFrame();
  s.RunFrame();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(s.size(), 1u);
}

struct PhaseProbe : eng::Component {
  std::vector<std::string>* calls = nullptr;
  void Update() override { calls->push_back("Update"); }
  void LateUpdate() override { calls->push_back("LateUpdate"); }
};

TEST_F(EngineTest, TasksRunBetweenUpdateAndLateUpdate) {
  BootEmpty();
  std::vector<std::string> calls;
  scene().CreateObject("p").AddComponent<PhaseProbe>().calls = &calls;
  engine().scheduler().Add([&] {
    calls.push_back("task");
    return true;
  });
  Frames(1);
  EXPECT_THAT(calls, ElementsAre("Update", "task", "LateUpdate"));
}

}  // namespace
