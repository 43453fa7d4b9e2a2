// The coin award after a won fight: the counter shows when the award starts, coins spring
// out near the middle of the screen and fly into it, and it counts each one as it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/coin_manager.h"
#include "src/ui/wdg_collect_item.h"

namespace {

// Drives real rounds through HudTest, stepping frames and reading the scene after each wait. One
// test plays a boss fight to its end and watches the counter; the other two call Emmit directly
// and count landings through its callback. Coins are found by name under AwardCanvas, so a test
// must open a stage before asking for them.
class AwardTest : public HudTest {
protected:
  std::vector<eng::SceneObject*> FlyingCoins() {
    std::vector<eng::SceneObject*> out;
    // A coin marked for destruction can still be among the children, so it is skipped; otherwise a
    // landed coin would count as flying.
    for (eng::Transform* t : Part("AwardCanvas").transform().children())
      if (t->sceneObject().name == "FlyingCoin" && !t->sceneObject().destroyPending())
        out.push_back(&t->sceneObject());
    return out;
  }
  static glm::vec2 At(eng::SceneObject& o) {
    return o.GetComponent<eng::ui::RectTransform>()->ScreenPosition();
  }
  // Points per canvas unit.
  float Units() {
    return Part("HUD").GetComponent<eng::ui::RectTransform>()->FindCanvas()->ScaleFactor();
  }
};

TEST_F(AwardTest, FlyingCoinsLandInTheCounterAndItShowsTheAwardsTotal) {
  // Without coins the boss has one hit point, and the award is the 15 coins of 5 it adds.
  WriteStage("101.json", "900.json", [](eng::Json& level) { level["objects"].erase("coin"); });
  Open("900.json");
  eng::SceneObject& counter = Part("CoinCount");
  EXPECT_FALSE(counter.activeSelf()) << "hidden through the round";
  GiveBalls(1);
  ReachTheStop();
  StripArmour();
  Tap();
  // Waits at most 180 frames, three seconds at 60 a second, and stops on the frame the win is
  // reported, so the delay below is measured from there.
  for (int i = 0; i < 180 && gameOverTrue == 0; ++i) Frames(1);
  ASSERT_EQ(gameOverTrue, 1) << "the boss is beaten";
  Seconds(CoinManager::AwardDelay - 0.1f);
  EXPECT_FALSE(counter.activeSelf()) << "not before the award";
  // The two waits together end 0.05 s past AwardDelay, soon enough that no coin has landed and the
  // text is still 0.
  Seconds(0.15f);
  ASSERT_TRUE(counter.activeSelf());
  auto& count = *counter.FindChild("CoinCountText")->GetComponent<eng::ui::Text>();
  EXPECT_EQ(count.text, "0");

  size_t peak = 0;
  int last = 0;
  for (int i = 0; i < 6 * 60; ++i) {
    Frames(1);
    peak = std::max(peak, FlyingCoins().size());
    int shown = std::stoi(count.text);
    EXPECT_GE(shown, last) << "counts up only";
    // Each coin is worth 5, so a value such as 7 would mean a coin was counted in part.
    EXPECT_EQ(shown % 5, 0);
    last = shown;
  }
  EXPECT_GT(peak, 5u) << "many coins in the air at once";
  EXPECT_TRUE(FlyingCoins().empty()) << "every coin landed";
  EXPECT_EQ(count.text, "75");
  EXPECT_EQ(count.text, std::to_string(ctx().CoinManager->PrintCount()));
}

TEST_F(AwardTest, EachCoinSpringsNearTheStartThenFliesToTheGoal) {
  Open("101.json");
  auto& fly = Widget<Wdg_CollectItem>("CollectItem");
  const glm::vec2 start = At(Part("CoinSpring"));
  const float k = Units();
  int landed = 0;
  for (int i = 0; i < 20; ++i) fly.Emmit([&landed] { ++landed; });
  std::vector<eng::SceneObject*> coins = FlyingCoins();
  ASSERT_EQ(coins.size(), 20u);
  Seconds(Wdg_CollectItem::SpringTime - 0.02f);
  std::vector<glm::vec2> springs;
  glm::vec2 lo{1e9f}, hi{-1e9f};
  for (eng::SceneObject* c : coins) {
    // Dividing by the scale gives canvas units, so the limits below hold on any screen size; the
    // extra half unit is slack.
    glm::vec2 d = (At(*c) - start) / k;
    EXPECT_GE(d.x, -150.5f);
    EXPECT_LT(d.x, 150.5f);
    EXPECT_GE(d.y, -100.5f);
    EXPECT_LT(d.y, 100.5f);
    float s = c->transform().localScale.x;
    EXPECT_GE(s, 0.49f);
    EXPECT_LE(s, 1.0f);
    lo = glm::min(lo, d), hi = glm::max(hi, d);
    springs.push_back(At(*c));
  }
  EXPECT_GT(hi.x - lo.x, 100) << "spread out, not one point";
  EXPECT_GT(hi.y - lo.y, 60);

  // The goal is the counter's coin, wherever it is when the flight starts.
  const glm::vec2 goal = At(*Part("CoinCount").FindChild("Coin"));
  // This stops about 0.07 s before landing, and the 0.1 s wait further down crosses it. A coin
  // that sprang 400 points from the goal must now be within 41.
  Seconds(Wdg_CollectItem::FlightTime - 0.05f);
  EXPECT_EQ(landed, 0);
  for (size_t i = 0; i < coins.size(); ++i)
    EXPECT_LT(glm::length(At(*coins[i]) - goal), 0.1f * glm::length(springs[i] - goal) + 1) << i;
  Seconds(0.1f);
  EXPECT_EQ(landed, 20);
  EXPECT_TRUE(FlyingCoins().empty());
}

TEST_F(AwardTest, ACoinTakenAwayBeforeItLandsIsNeverCounted) {
  Open("101.json");
  auto& fly = Widget<Wdg_CollectItem>("CollectItem");
  int landed = 0;
  for (int i = 0; i < 3; ++i) fly.Emmit([&landed] { ++landed; });
  std::vector<eng::SceneObject*> coins = FlyingCoins();
  ASSERT_EQ(coins.size(), 3u);
  Seconds(0.3f);
  scene().Destroy(*coins[0]);  // in its spring
  Seconds(0.8f);
  scene().Destroy(*coins[1]);  // in its flight
  // By now 2.1 s have passed since the launch, so the one coin left has landed and the callbacks
  // of the two destroyed coins had their chance to run.
  Seconds(1);
  EXPECT_EQ(landed, 1);
}

}  // namespace
