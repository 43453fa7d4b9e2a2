/*
 * Boots an empty scene and checks that two frames are counted.
 */
#include "support/engine_fixture.h"
TEST_F(EngineTest, Boots) { BootEmpty(); Frames(2); EXPECT_EQ(engine().time().frameCount, 2); }
