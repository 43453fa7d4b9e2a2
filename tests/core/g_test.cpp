// The shared round flags, the build values, the clocks and the scene switches.
#include "src/core/g.h"

#include <gtest/gtest.h>

#include <string>

#include "src/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

// These flags are static and outlive the test, so the values that the reset leaves alone are saved
// here and put back at the end.
TEST(G, ResetStaticDataClearsOnlyTheRoundFlags) {
  const bool tutor = G::isTutorEnable, edit = G::isEditMode;
  const std::string file = G::stageFileName;
  G::isTutorEnable = true;
  G::isEditMode = false;
  G::isRoundStarted = true;
  G::isPause = true;
  G::stageFileName = "105.json";
  G::ResetStaticData();
  EXPECT_FALSE(G::isRoundStarted);
  EXPECT_FALSE(G::isPause);
  EXPECT_TRUE(G::isTutorEnable);
  EXPECT_FALSE(G::isEditMode);
  EXPECT_EQ(G::stageFileName, "105.json");
  G::isTutorEnable = tutor;
  G::isEditMode = edit;
  G::stageFileName = file;
}

TEST_F(EngineTest, ClocksOfGAreRealAndGsvDtimeIsScaled) {
  BootEmpty();
  // At half speed the real and scaled clocks differ: a frame is 1/60 s for G::deltaTime but 0.5/60
  // s for GSV::DTIME.
  engine().mutableTime().timeScale = 0.5f;
  Frames(61);
  EXPECT_NEAR(G::time(), 61.0 / 60.0, 1e-9);
  EXPECT_EQ(G::tick(), 61);
  EXPECT_FLOAT_EQ(G::deltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(GSV::DTIME(), 0.5f / 60.0f);
}

TEST(GSV, AnalyticsKeyIsThirtyTwoLowercaseHexDigits) {
  ASSERT_EQ(GSV::ANALYTICS_KEY.size(), 32u);
  EXPECT_EQ(GSV::ANALYTICS_KEY.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(EngineTest, EverySceneLoaderOperationReplacesTheWholeScene) {
  struct Case {
    void (*open)();
    const char* scene;
  };
  // The game scene is listed twice, so the last case opens a scene that was already visited and
  // left.
  const Case cases[] = {{&SceneLoader::Intro, "a_loader"},  {&SceneLoader::Menu, "a_start"},
                        {&SceneLoader::Game, "a_game"},     {&SceneLoader::Editor, "a_map_editor"},
                        {&SceneLoader::Winner, "a_winner"}, {&SceneLoader::Game, "a_game"}};
  // Each builder makes one object named after its scene, which lets the loop prove that the right
  // builder ran and that nothing else remains. The name is captured by value because the builder
  // runs later.
  for (const Case& c : cases)
    engine().scenes().Register(
        c.scene, [name = std::string(c.scene)](eng::Scene& s) { s.CreateObject("in " + name); });
  BootEmpty("elsewhere");
  for (const Case& c : cases) {
    // The reference turns false once its object is destroyed, so it shows when the old scene
    // really goes.
    eng::Ref<eng::SceneObject> before(&scene().CreateObject("before"));
    c.open();
    EXPECT_TRUE(before) << c.scene;  // the switch waits for the end of the frame
    Frames(1);
    EXPECT_EQ(engine().scenes().activeName(), c.scene);
    EXPECT_FALSE(before) << c.scene;
    EXPECT_EQ(scene().objectCount(), 1u) << c.scene;
    EXPECT_NE(scene().Find(std::string("in ") + c.scene), nullptr) << c.scene;
  }
}

}  // namespace
