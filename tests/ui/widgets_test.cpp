// The HUD's widgets in a real round: the ball stack and the next ball through a fight, the
// ball count and its bar, the progress bar, the boss's two fills, and the tutorial's hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/intro_animation.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/game_context.h"
#include "src/stage/stage_manager.h"
#include "src/ui/wdg_ball_stack.h"
#include "src/ui/wdg_boss_health_bar.h"

namespace {

// Looks up the atlas icon by colour number. Callers with a group number reduce it modulo 4 first,
// since the icons repeat every four groups.
eng::SpritePtr BallSprite(int colorNum) {
  return eng::FindSprite("ui_atlas#ball_" + std::to_string(colorNum));
}

// Hue in degrees, from 0 up to 360. Only ratios of channel differences count, so bytes and 0 to 1
// floats give the same answer and a texel can be compared with a road colour directly.
float Hue(float r, float g, float b) {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  // Grey has no hue; returning here also keeps the divisions below from dividing by zero.
  if (d <= 0) return 0;
  // The + 6 and fmod wrap the negative half of the red sector: (1, 0, 0.5) gives -0.5 + 6 = 5.5,
  // so 330 degrees and not -30.
  float h = mx == r   ? std::fmod((g - b) / d + 6, 6.0f)
            : mx == g ? (b - r) / d + 2
                      : (r - g) / d + 4;
  return h * 60;
}

using WidgetTest = HudTest;

TEST_F(WidgetTest, BallIconsShowTheColoursOfTheRoadsBalls) {
  Open("101.json");
  for (int c = 0; c < 4; ++c) {
    eng::SpritePtr s = BallSprite(c);
    ASSERT_TRUE(s && s->texture && !s->texture->rgba.empty()) << c;
    // Right of and below the highlight, inside the ball.
    glm::vec2 uv = s->uvMin + (s->uvMax - s->uvMin) * glm::vec2(0.62f, 0.38f);
    const auto& t = *s->texture;
    int x = int(uv.x * float(t.width)), y = int(uv.y * float(t.height));
    // Four bytes per texel, rows one after another: in a texture 100 wide, x 3 and y 2 start at
    // byte (200 + 3) * 4 = 812.
    const uint8_t* px = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    eng::Color road = ctx().GetColorByNum(c).ToColor();
    float d = std::abs(Hue(px[0], px[1], px[2]) - Hue(road.r, road.g, road.b));
    // Hue is a circle, so the shorter way round counts: 350 and 10 are 340 apart by subtraction
    // but 20 by 360 - d.
    EXPECT_LT(std::min(d, 360 - d), 15) << "colour " << c;
  }
}

TEST_F(WidgetTest, StackShowsAnIconPerGroupAndTheNextBallThroughTheFight) {
  Open("101.json");
  eng::SceneObject& column = Part("BallStack");
  eng::SceneObject& next = Part("NextBall");
  EXPECT_FALSE(next.activeSelf()) << "no next ball before the fight";
  // Number 5 skips 4 on purpose of the check: it must wrap to colour 1, so the top icon's sprite
  // differs from its raw group number.
  const int nums[] = {0, 1, 2, 3, 5};
  for (int g : nums) GiveBalls(1, g);
  Seconds(0.6f);
  const auto& icons = column.transform().children();
  ASSERT_EQ(icons.size(), 5u);
  for (size_t i = 0; i < icons.size(); ++i) {
    eng::SceneObject& icon = icons[i]->sceneObject();
    EXPECT_EQ(icon.GetComponent<eng::ui::Image>()->sprite, BallSprite(nums[i] % 4)) << i;
    EXPECT_NEAR(icon.transform().localScale.x, 2.0f, 0.1f) << "popped up to twice its size";
    if (i > 0) {
      auto y = [&](size_t k) {
        // Children run from the oldest group to the newest, and a later child must have the larger
        // screen y.
        return icons[k]->sceneObject().GetComponent<eng::ui::RectTransform>()->ScreenPosition().y;
      };
      EXPECT_GT(y(i), y(i - 1)) << "the newest on top";
    }
  }
  EXPECT_FALSE(next.activeSelf()) << "groups during the ride show no next ball";

  ReachTheStop();
  StripArmour();
  auto nextSprite = [&] { return next.GetComponent<eng::ui::Image>()->sprite; };
  ASSERT_TRUE(next.activeSelf());
  EXPECT_EQ(nextSprite(), BallSprite(1)) << "the top group, number 5";
  // Each throw empties the top group: its icon goes and the next ball is the one below.
  const int below[] = {3, 2, 1, 0};
  for (int k = 0; k < 4; ++k) {
    Tap();
    Seconds(0.4f);
    EXPECT_EQ(column.transform().children().size(), size_t(4 - k)) << "throw " << k;
    EXPECT_EQ(nextSprite(), BallSprite(below[k])) << "throw " << k;
  }
  Tap();
  Seconds(0.4f);
  EXPECT_TRUE(column.transform().children().empty());
  EXPECT_FALSE(next.activeSelf()) << "an empty stack has no next ball";
  // The boss outlives five balls; its shot ends the round and the stack leaves the screen.
  for (int i = 0; i < 600 && gameOverFalse == 0; ++i) Frames(1);
  ASSERT_EQ(gameOverFalse, 1);
  EXPECT_FALSE(column.activeSelf());
}

TEST_F(WidgetTest, ALongStackShowsItsNewestIconsAndBringsOlderOnesBackAsItEmpties) {
  Open("101.json");
  eng::SceneObject& column = Part("BallStack");
  // Eight groups over the limit and ten pops below: the first eight pops keep the shown count at
  // MaxShown, and the last two bring it to MaxShown - 1 and MaxShown - 2, so both sides of the
  // limit are covered.
  const int groups = Wdg_BallStack::MaxShown + 8;
  for (int g = 0; g < groups; ++g) GiveBalls(1, g);
  Frames(2);
  // Shown: how many icons are active, and whether they are the newest ones.
  auto shown = [&] {
    const auto& icons = column.transform().children();
    int n = 0;
    bool newest = true;
    for (size_t i = 0; i < icons.size(); ++i) {
      bool on = icons[i]->sceneObject().activeSelf();
      n += on;
      // True for the last MaxShown children: with MaxShown + 8 icons, indices 0 to 7 must be off
      // and 8 onwards on. Written as a sum because an unsigned size minus MaxShown would wrap when
      // fewer icons are left.
      if (on != (i + size_t(Wdg_BallStack::MaxShown) >= icons.size())) newest = false;
    }
    return std::pair{n, newest};
  };
  EXPECT_EQ(column.transform().children().size(), size_t(groups));
  EXPECT_EQ(shown(), std::pair(Wdg_BallStack::MaxShown, true));
  BallsManager& balls = *ctx().BallsManager;
  for (int i = 0; i < 10; ++i) {
    // Each group holds a single ball, so one pop removes one whole group and its icon.
    balls.PopTopBall();
    Frames(1);
    int left = groups - 1 - i;
    EXPECT_EQ(shown(), std::pair(std::min(left, Wdg_BallStack::MaxShown), true)) << left;
  }
}

TEST_F(WidgetTest, BallCountFollowsTheStackAndItsBarIsTheCountPerCoinGroup) {
  // A copy of the stage without coins gives a group count of 0, the case where the bar cannot
  // divide by it. It must be written before the loop opens it.
  WriteStage("101.json", "900.json", [](eng::Json& level) { level["objects"].erase("coin"); });
  struct Case {
    const char* stage;
    int groups;  // the stage's coin groups; without any the bar's height is the count
  } cases[] = {{"101.json", 5}, {"900.json", 0}};
  for (const Case& c : cases) {
    Open(c.stage);
    ASSERT_EQ(ctx().BallsManager->GroupCount(), c.groups) << c.stage;
    auto& count = Widget<eng::ui::Text>("BallCountText");
    eng::Transform& bar = Part("CountBar").transform();
    EXPECT_EQ(count.text, "0") << c.stage;
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(bar.localScale.y, 0) << c.stage;
    GiveBalls(6);
    Frames(1);
    EXPECT_EQ(count.text, "6") << c.stage;
    // The text is right after one frame, but the bar grows over time; these few frames catch it
    // between 0 and its target.
    Frames(3);
    // Six balls over five groups give a height of 1.2; with no groups the height is 6.
    float target = c.groups ? 6.0f / float(c.groups) : 6.0f;
    EXPECT_GT(bar.localScale.y, 0) << c.stage << ": growing";
    EXPECT_LT(bar.localScale.y, target) << c.stage;
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(bar.localScale.y, target) << c.stage;
  }
}

TEST_F(WidgetTest, ThrowWithAnEmptyStackPulsesTheBallCount) {
  Open("101.json");
  auto& intro = *Part("BallCount").GetComponent<eng::ui::IntroAnimation>();
  // The opening animation has to finish first, or IsPlaying below could not tell a new pulse from
  // it.
  Seconds(1);
  ASSERT_FALSE(intro.IsPlaying());
  // Crossing the line without a ball is the first empty throw.
  ctx().PlayerModel->SetPos({0, 0, ctx().TripManager->FinishDist() - 0.2f});
  for (int i = 0; i < 60 && finished == 0; ++i) Frames(1);
  ASSERT_EQ(finished, 1);
  EXPECT_TRUE(intro.IsPlaying());
  // Low progress shows the animation restarted from its beginning with the throw.
  EXPECT_LT(intro.Progress(), 0.1f);
}

TEST_F(WidgetTest, ProgressFollowsTheRobotAndLeavesAfterTheFinish) {
  Open("101.json");
  eng::SceneObject& bar = Part("StageProgress");
  EXPECT_EQ(Widget<eng::ui::Text>("StageNum").text, std::to_string(StageManager::stageNUM));
  eng::Transform& fill = bar.FindChild("Track/Fill")->transform();
  float finish = ctx().TripManager->FinishDist();
  for (float share : {0.25f, 0.7f}) {
    ctx().PlayerModel->SetPos({0, 0, finish * share});
    Frames(1);
    // The position is read after the frame because the robot may move during it. The divisor is
    // slightly longer than the track: at 25 of 100 the fill is 25 / 100.1, about 0.2498.
    EXPECT_NEAR(fill.localScale.x, PlayerZ() / (finish + 0.1f), 0.01f) << share;
    EXPECT_EQ(fill.localScale.y, 1);
  }
  ctx().PlayerModel->SetPos({0, 0, finish - 0.2f});
  for (int i = 0; i < 60 && finished == 0; ++i) Frames(1);
  ASSERT_EQ(finished, 1);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(fill.localScale.x, 1) << "held at the end past the line";
  // Time since the line is about 0.25 s here and 0.35 s after the next wait, so the bar must leave
  // between the two.
  Seconds(0.15f);
  EXPECT_TRUE(bar.activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(bar.activeSelf());
}

// A boss whose health the test sets, for the health events a real fight does not make.
class TestBoss : public IBoss {
public:
  float curr = 10, prev = 10, max = 10;
  float CurrHP() const override { return curr; }
  float PrevHP() const override { return prev; }
  float MaxHP() const override { return max; }
  void Damage(int, float, bool) override {}
  void Exploid() override {}
  void ActivateGunFireAfter(float) override {}
  glm::vec3 GetPivot() const override { return {}; }
  // Reports a change of health through the same event channel the bar listens to. Both values are
  // set before firing because the event carries only a pointer to this boss, which must therefore
  // be alive while listeners read it.
  void Tell(float from, float to) {
    prev = from;
    curr = to;
    auto d = std::make_shared<BossRecieveDamage>();
    d->boss = this;
    BroadCastMessage::Eve().OnBossRecieveDamage.FireEvent(d);
  }
};

TEST_F(WidgetTest, HealthBarCutsTheFrontOnAHitAndGrowsItOnHealing) {
  Open("101.json");
  auto& group = *Part("BossHealthBar").GetComponent<eng::ui::CanvasGroup>();
  Seconds(0.5f);
  ASSERT_TRUE(Boss());
  EXPECT_EQ(group.alpha, 0) << "no bar during the ride";
  // Announces the finish without riding there, so the bar appears while the real boss is still at
  // full health.
  BroadCastMessage::Eve().OnPlayerFinished.FireEvent(nullptr);
  Seconds(0.4f);
  EXPECT_EQ(group.alpha, 1) << "shown over the fight";
  // The boss reports its full health when it is made.
  eng::Transform& front = Part("BossHealthBar").FindChild("Track/Fill")->transform();
  eng::Transform& back = Part("BossHealthBar").FindChild("Track/FillDelay")->transform();
  EXPECT_FLOAT_EQ(front.localScale.x, 1);
  EXPECT_FLOAT_EQ(back.localScale.x, 1);

  // Separate from the stage's boss, with a maximum of 10, so a report of 6 means a fill of 0.6.
  TestBoss boss;
  boss.Tell(10, 6);
  EXPECT_FLOAT_EQ(front.localScale.x, 0.6f) << "a hit cuts the front at once";
  EXPECT_FLOAT_EQ(back.localScale.x, 1);
  // The back fill trails the hit: partway from 1 to 0.6 after 0.25 s, settled by 0.55 s.
  Seconds(0.25f);
  EXPECT_GT(back.localScale.x, 0.6f);
  EXPECT_LT(back.localScale.x, 1);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(back.localScale.x, 0.6f);

  boss.Tell(6, 9);
  EXPECT_FLOAT_EQ(back.localScale.x, 0.9f) << "healing moves the back at once";
  EXPECT_FLOAT_EQ(front.localScale.x, 0.6f);
  Seconds(0.25f);
  EXPECT_GT(front.localScale.x, 0.6f);
  EXPECT_LT(front.localScale.x, 0.9f);
  // A hit in the middle of the growth stops it where the new health is.
  boss.Tell(9, 8);
  EXPECT_FLOAT_EQ(front.localScale.x, 0.8f);
  // Long enough for the interrupted growth to have reached 0.9; staying at 0.8 proves it was
  // cancelled and not just overwritten for one frame.
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(front.localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(back.localScale.x, 0.8f);
}

TEST_F(WidgetTest, HealthBarGoesWithTheLastHitPointAndHearsNothingAfter) {
  Open("101.json");
  Seconds(0.5f);
  // A Ref turns false when its object is destroyed, so the test can still ask about the bar
  // afterwards; a plain reference would dangle.
  eng::Ref<Wdg_BossHealthBar> bar(Widget<Wdg_BossHealthBar>("BossHealthBar"));
  auto& channel = BroadCastMessage::Eve().OnBossRecieveDamage;
  auto listeners = [&] {
    int n = 0;
    // The check on bar itself keeps a dead bar's null from matching a subscription whose owner is
    // null too.
    for (const auto& s : channel.subscriptions()) n += s.owner.Get() == bar.Get() && bar;
    return n;
  };
  ASSERT_EQ(listeners(), 1);
  TestBoss boss;
  boss.Tell(1, 0);
  Frames(1);
  EXPECT_FALSE(bar) << "destroyed";
  EXPECT_EQ(scene().Find("BossHealthBar"), nullptr);
  // A later report reaches no bar (a destroyed one would crash or show again).
  boss.Tell(0, 5);
  Frames(1);
  EXPECT_EQ(scene().Find("BossHealthBar"), nullptr);
}

TEST_F(WidgetTest, TutorialHintFadesAwayAndTheBallCountComesLate) {
  for (bool tutor : {false, true}) {
    // Set before the stage opens, since the starting opacities checked just below depend on it.
    G::isTutorEnable = tutor;
    Open("101.json");
    auto& hint = *Part("Tutor").GetComponent<eng::ui::CanvasGroup>();
    auto& count = *Part("BallCount").GetComponent<eng::ui::CanvasGroup>();
    EXPECT_EQ(hint.alpha, tutor ? 1 : 0) << tutor;
    EXPECT_EQ(count.alpha, tutor ? 0 : 1) << tutor;
    if (!tutor) continue;
    Seconds(4.9f);
    EXPECT_EQ(hint.alpha, 1) << "shown for 5 s";
    // 6.5 s in all, halfway through the fade that runs from 5 s to 8 s; the next wait ends at 8.1
    // s, just past it.
    Seconds(1.6f);
    EXPECT_GT(hint.alpha, 0.05f);
    EXPECT_LT(hint.alpha, 0.95f);
    Seconds(1.6f);
    EXPECT_EQ(hint.alpha, 0) << "gone 3 s later";
    // Brings the total to 14.9 s, just before the count appears. The two waits after it land at
    // 15.25 s, during its fade, and 15.6 s, when it is complete.
    Seconds(15 - 8.1f - 0.1f);
    EXPECT_EQ(count.alpha, 0) << "the count waits 15 s";
    Seconds(0.35f);
    EXPECT_GT(count.alpha, 0.2f);
    EXPECT_LT(count.alpha, 1);
    Seconds(0.35f);
    EXPECT_EQ(count.alpha, 1);
    EXPECT_EQ(Part("BallCount").transform().localScale, glm::vec3(1.0f));
  }
}

TEST_F(WidgetTest, TutorialHandSwingsFromSideToSide) {
  G::isTutorEnable = true;
  Open("101.json");
  auto& finger = Rect("TutorFinger");
  // Starting far outside the swing lets the first sample replace both bounds.
  float lo = 1e9f, hi = -1e9f;
  // One swing of sin(4t) takes about 1.57 s and 120 frames are 2 s, so both extremes of plus and
  // minus 40 are passed whatever the starting phase; the limits of 35 leave room for frame steps.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    float x = finger.anchoredPosition.x;
    EXPECT_NEAR(x, std::sin(4 * G::time()) * 40, 1e-3f);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_LT(lo, -35);
  EXPECT_GT(hi, 35);
}

}  // namespace
