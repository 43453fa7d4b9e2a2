// The test build keeps assertions: a misuse they guard must stop the program here, not pass.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

TEST(EngineAssertDeathTest, UsingTheEngineBeforeOneExistsStopsWithWhatToDo) {
  ASSERT_FALSE(eng::Engine::HasCurrent());
  EXPECT_DEATH(eng::Engine::Current(), "no engine: create an eng::Engine");
}
