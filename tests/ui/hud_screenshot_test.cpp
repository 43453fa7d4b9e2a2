// The HUD as a player sees it: real rounds drawn by the GL renderer under SDL's offscreen
// driver, pictures taken at the tutorial's start, mid-run, in the fight and during the coin
// award, and a few places of each picture looked at where the HUD puts its pieces. The
// frames between the pictures run without drawing, so a whole round costs little. No golden
// image: the probes ask for colours, not exact pixels. With MONOWHEEL_SHOT_DIR set, the
// pictures are kept there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/platform/folders.h"
#include "engine/ui/rect_transform.h"
#include "picture_fixture.h"
#include "src/boss/battle_manager.h"
#include "src/boss/i_boss.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage_manager.h"
#include "support/game_state.h"

namespace {

namespace fs = std::filesystem;

bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }
bool Red(int r, int g, int b) { return r > 200 && g < 110 && b < 120; }
bool Gold(int r, int g, int b) { return r > 200 && g > 150 && b < 110; }
bool Blue(int r, int, int b) { return b > 180 && r < 130; }
bool Dark(int r, int g, int b) { return r < 70 && g < 80 && b < 110; }
// A ball of the stack: a strong colour, not the grey road.
bool Saturated(int r, int g, int b) {
  int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  return mx > 150 && mx - mn > 90;
}

class HudPictures : public PictureTest {
protected:
  // A new player's round, as the menu opens it: the tutorial stage when asked.
  void Open(bool tutor) {
    ConfDB::Reset();
    ConfDB::stat = UserStatInfo{};
    ConfDB::SaveStat(false);
    ConfDB::LoadConfigsAndSave();
    G::isTutorEnable = tutor;
    G::isEditMode = false;
    StageManager::Init(tutor);
    G::stageFileName = StageManager::currStageFileName();
    if (engine->scenes().activeName().empty())
      engine->Boot("a_game");
    else
      engine->scenes().Load("a_game");
    Frames(2);
    ASSERT_TRUE(GameContext::Instance);
  }
  // The screen box of a HUD object by name ("a/b": b under a).
  eng::ui::Rect Box(const std::string& path) {
    size_t cut = path.find('/');
    eng::SceneObject* o = engine->scene().Find(path.substr(0, cut));
    if (o && cut != std::string::npos) o = o->FindChild(path.substr(cut + 1));
    auto* rt = o ? o->GetComponent<eng::ui::RectTransform>() : nullptr;
    EXPECT_TRUE(rt) << path;
    return rt ? rt->WorldRect() : eng::ui::Rect{};
  }
  GameContext& ctx() { return *GameContext::Instance; }
};

TEST_F(HudPictures, TutorialStartShowsTheHintTheHandAndTheTopBars) {
  Open(true);
  ASSERT_EQ(StageManager::stageNUM, 1);
  // Past the first hint's distance, the drag hint still up.
  ASSERT_TRUE(FramesUntil([&] { return ctx().TripManager->playerPos().z > 7; }, 300));
  Frames(70);
  Picture pic = Take("hud_tutorial_start");
  ASSERT_FALSE(pic.px.empty());
  EXPECT_GT(pic.Share(Box("TutorHand"), White), 0.25f) << "the white glove";
  EXPECT_GT(pic.Share(Box("TutorHint"), White), 0.08f) << "the hint's letters";
  EXPECT_GT(pic.Share(Box("TutorHint"), Dark), 0.3f) << "on its dark plate";
  EXPECT_GT(pic.Share(Box("MsgPanel"), White), 0.02f) << "the stage's first hint";
  EXPECT_GT(pic.Share(Box("Badge"), Blue), 0.3f) << "the stage badge";
  EXPECT_GT(pic.Share(Box("StageNum"), White), 0.05f) << "its number";
  EXPECT_LT(pic.Share(Box("BossHealthBar"), Red), 0.05f) << "no boss bar during the ride";
  EXPECT_GT(pic.Share(Box("CoinInfo"), Gold), 0.1f);
}

TEST_F(HudPictures, RideFightAndAwardShowTheStackTheHealthAndTheFlyingCoins) {
  Open(false);
  BallsManager& balls = *ctx().BallsManager;
  ASSERT_TRUE(FramesUntil([&] { return balls.stackSize() >= 3; }, 1200));
  Frames(40);
  Picture ride = Take("hud_mid_run");
  ASSERT_FALSE(ride.px.empty());
  EXPECT_GT(ride.Share(Box("BallStack"), Saturated), 0.04f) << "coloured balls up the side";
  EXPECT_GT(ride.Share(Box("BallCountText"), White), 0.05f) << "the count";
  eng::ui::Rect progress = Box("StageProgress/Track");
  EXPECT_GT(ride.Share({progress.min, {progress.min.x + 40, progress.max.y}},
                       [](int r, int g, int b) { return g > 180 && g > r + 40 && g > b + 60; }),
            0.3f)
      << "the green fill has begun";

  // The fight: the boss has lost some health and the next ball shows.
  auto boss = [&] { return ctx().BattleManager->Boss(); };
  ASSERT_TRUE(
      FramesUntil([&] { return boss() && boss()->CurrHP() < boss()->MaxHP() * 0.6f; }, 3600));
  Frames(10);
  Picture fight = Take("hud_fight");
  ASSERT_FALSE(fight.px.empty());
  eng::ui::Rect bar = engine->scene()
                          .Find("BossHealthBar")
                          ->FindChild("Track")
                          ->GetComponent<eng::ui::RectTransform>()
                          ->WorldRect();
  float w = bar.size().x;
  EXPECT_GT(fight.Share({{bar.min.x + 10, bar.min.y}, {bar.min.x + w * 0.3f, bar.max.y}}, Red),
            0.3f)
      << "health left";
  EXPECT_LT(fight.Share({{bar.max.x - w * 0.2f, bar.min.y}, {bar.max.x - 10, bar.max.y}}, Red),
            0.1f)
      << "health lost";
  EXPECT_GT(fight.Share(Box("NextBall"), Saturated), 0.3f) << "the next ball's colour";

  // The award: coins in the air on their way to the counter.
  ASSERT_TRUE(FramesUntil([&] { return engine->scene().Find("FlyingCoin") != nullptr; }, 1200));
  Frames(100);
  Picture award = Take("hud_coin_award");
  ASSERT_FALSE(award.px.empty());
  EXPECT_GT(award.Share(Box("CoinCount"), Gold), 0.1f) << "the counter and its coin";
  EXPECT_GT(award.Share(Box("CoinCountText"), Gold), 0.02f) << "coins counted already";
  eng::ui::Rect sky{{0, Box("CoinCount").min.y - 500}, {float(award.w), Box("CoinCount").min.y}};
  EXPECT_GT(award.Share(sky, Gold), 0.01f) << "coins on their way up";
}

}  // namespace
