#include "engine/ui/intro_animation.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

class IntroAnimationTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    panel = &BoxAt("panel", {540, 960}, {400, 300});
    panel->transform().localScale = {2, 2, 1};  // as the panel was built: where the intro ends
    intro = &panel->AddComponent<eng::ui::IntroAnimation>();
    intro->duration = 0.5f;
    intro->fromScale = {0.5f, 0.5f, 1};
    intro->fromAlpha = 0;
  }
  float DrawnAlpha() { return DrawList().vertices.empty() ? 0.0f : DrawList().vertices[0].color.a; }
  float ScaleX() const { return panel->transform().localScale.x; }

  eng::SceneObject* panel = nullptr;
  eng::ui::IntroAnimation* intro = nullptr;
};

TEST_F(IntroAnimationTest, PlaysFromTheStartStateToTheBuiltOne) {
  Frames(1);
  EXPECT_TRUE(intro->IsPlaying());
  EXPECT_LT(DrawnAlpha(), 0.5f);
  EXPECT_GE(ScaleX(), 1.0f);  // from 0.5 of the resting 2
  EXPECT_LT(ScaleX(), 1.5f);
  Frames(40);  // past 0.5 s of real time
  EXPECT_FALSE(intro->IsPlaying());
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(DrawnAlpha(), 1.0f);
}

TEST_F(IntroAnimationTest, ReplaysWhenResetAndActivatedAgain) {
  Frames(40);
  ASSERT_FALSE(intro->IsPlaying());
  // The game's replay: reset to the start state, then deactivate and activate the panel.
  intro->ResetToStart();
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  panel->SetActive(false);
  Frames(1);
  EXPECT_TRUE(DrawList().vertices.empty());
  panel->SetActive(true);
  EXPECT_TRUE(intro->IsPlaying());
  EXPECT_FLOAT_EQ(intro->Progress(), 0.0f);
  Frames(1);
  EXPECT_LT(DrawnAlpha(), 0.5f);
  Frames(40);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(DrawnAlpha(), 1.0f);

  // Cut off half way, it starts over from the top on the next activation.
  intro->ResetToStart();
  panel->SetActive(false);
  panel->SetActive(true);
  Frames(15);
  EXPECT_GT(intro->Progress(), 0.3f);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(intro->Progress(), 0.0f);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(IntroAnimationTest, ResetHoldsTheStartStateUntilPlayed) {
  Frames(40);
  intro->ResetToStart();
  Frames(30);
  EXPECT_FALSE(intro->IsPlaying());
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  EXPECT_TRUE(DrawList().vertices.empty());  // opacity 0 draws nothing
  intro->Complete();
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(DrawnAlpha(), 1.0f);
}
