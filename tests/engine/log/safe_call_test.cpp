/*
 * Checks that an exception thrown in a component's Update, or in a function given to eng::SafeCall
 * or eng::SafeCallLine, ends as a logged error. The first test runs whole frames through the
 * engine fixture, and the others call the helpers directly and look at the returned bool. Each
 * ScopedCapture is made before the calls whose lines it has to collect.
 */
#include "engine/log/safe_call.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

class Thrower : public eng::Component {
public:
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the total shows that later frames still call a component that
    // failed.
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(EngineTest, AThrowingUpdateIsLoggedWithItsObjectAndTheFrameGoesOn) {
  BootEmpty();
  auto& t = scene().CreateObject("thrower").AddComponent<Thrower>();
  Frames(3);
  EXPECT_EQ(t.updates, 3);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "Engine.Update 'thrower'> boom"), 3);
}

TEST(SafeCallTest, TheLazyNameIsMadeOnlyOnFailure) {
  eng::log::ScopedCapture log;
  int made = 0;
  auto name = [&] {
    ++made;
    return std::string("Lazy");
  };
  EXPECT_TRUE(eng::SafeCall(name, [] {}));
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(eng::SafeCall(name, [] { throw std::runtime_error("bad"); }));
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(log->Contains("Lazy> bad"));
  // An int carries no message, so the text falls back to "unknown error".
  EXPECT_FALSE(eng::SafeCall("Plain", [] { throw 1; }));
  EXPECT_TRUE(log->Contains("Plain> unknown error"));
}

TEST(SafeCallTest, ALineMakerGetsTheErrorTextOnlyOnFailure) {
  eng::log::ScopedCapture log;
  int made = 0;
  auto line = [&](std::string_view error) {
    ++made;
    return "Task> " + std::string(error) + " (late)";
  };
  EXPECT_TRUE(eng::SafeCallLine(line, [] {}));
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(eng::SafeCallLine(line, [] { throw std::runtime_error("bad"); }));
  EXPECT_FALSE(eng::SafeCallLine(line, [] { throw 1; }));
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(log->Contains("Task> bad (late)"));
  EXPECT_TRUE(log->Contains("Task> unknown error (late)"));
}

}  // namespace
