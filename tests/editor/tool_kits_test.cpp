// The editor's tool kits made by the factory with their real panels and previews, placing
// real items on a stage: the mover's speed and direction, the two-post kits' point order,
// the walking ball's speed, the simple kit's drawing, and a kit that goes before its panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/kit_fixture.h"
#include "engine/object/scene.h"
#include "engine/ui/text.h"
#include "src/editor/ed_tk_hmove.h"
#include "src/editor/ed_tk_hmove_hud.h"
#include "src/editor/ed_tk_lazer.h"
#include "src/editor/ed_tk_simple.h"
#include "src/editor/ed_tk_wal_ball.h"
#include "src/editor/ed_tk_walk_ball_hud.h"
#include "src/stage/item_h_mover.h"
#include "src/stage/item_lazer.h"
#include "src/stage/item_walk_ball.h"

namespace {

using eng::Json;

// Drives whole tool kits, from the factory through their panels to the items on the stage. Most
// tests open a kit by catalogue id, move its cursor, tap panel buttons and compare the stage's
// exported arrays with the expected JSON. The kit, its panel and its preview live in one scene,
// and removed objects need a frame to go, so the tests that look for them afterwards run one
// first.
class ToolKits : public KitTest {
protected:
  std::string PanelText(const char* name) {
    eng::SceneObject* o = kit->GetVControl()->FindChild(name);
    return o ? o->GetComponent<eng::ui::Text>()->text : "<none>";
  }
};

TEST_F(ToolKits, FactoryMakesTheKitOfTheEntrysTkitWithItsPanelAndPreview) {
  struct Case {
    const char* id;
    const char* panel;
    const char* preview;  // nullptr: none
  };
  const Case cases[] = {
      {"coin", EdTkFactory::SimpleHUD, nullptr},
      {"hmover", EdTkFactory::HMoveHUD, nullptr},
      {"lazer", EdTkFactory::LazerHUD, EdTkFactory::LazerPreview},
      {"walk_ball", EdTkFactory::WalkBallHUD, EdTkFactory::WalkBallPreview},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto made = tkFactory->Create(c.id, stage);
    ASSERT_NE(made, nullptr);
    eng::SceneObject* panel = made->GetVControl();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name, c.panel);
    EXPECT_EQ(panel->transform().parent(), nullptr);  // a root until the editor attaches it
    eng::SceneObject* preview = c.preview ? scene().Find(c.preview) : nullptr;
    EXPECT_EQ(preview != nullptr, c.preview != nullptr);
    made->DestroyIt();
    // The panel and preview are looked for after a frame, because destroying the kit's objects
    // takes effect at the frame's end.
    Frames(1);
    EXPECT_EQ(made->GetVControl(), nullptr);
    if (c.preview) {
      EXPECT_EQ(scene().Find(c.preview), nullptr);
    }
  }
  EXPECT_FALSE(log->Contains("EdTkFactory>")) << "no template was missing";
}

TEST_F(ToolKits, AnUnknownTkitOrIdMakesNoKitAndLogsWhichItemHadNone) {
  // "odd" is in the catalogue with a kind the factory makes no kit for, while "no_such_item" has
  // no entry. Both must end in a null kit and one error naming the id.
  for (const char* id : {"odd", "no_such_item"}) {
    EXPECT_EQ(tkFactory->Create(id, stage), nullptr) << id;
    EXPECT_EQ(log->Count(eng::log::Level::Error, std::string("ToolKit not found. ") + id), 1) << id;
  }
  EXPECT_EQ(scene().Find(EdTkFactory::SimpleHUD), nullptr);
}

TEST_F(ToolKits, MoverSpeedKeepsItsDirectionWithinOneToThreeAndThePanelShowsIt) {
  Open("hmover");
  auto& mover = dynamic_cast<EdTkHMove&>(*kit);
  EXPECT_EQ(mover.exportSpeed(), -1);
  struct Step {
    const char* button;
    int times;
    float speed;
    const char* dir;
    const char* size;
  };
  // The steps build on one another from the starting -1. Two SpeedInc taps reach -3, DirRight
  // turns that into 3, and four SpeedDec taps go 2, 1 and then stay at 1, so the sign never flips
  // by way of the speed.
  const Step steps[] = {
      {"SpeedInc", 2, -3, "left", "hight"},
      {"SpeedInc", 1, -3, "left", "hight"},  // held at the top
      {"DirRight", 1, 3, "right", "hight"},
      {"SpeedDec", 4, 1, "right", "low"},  // held at the bottom
      {"DirLeft", 1, -1, "left", "low"},
      {"SpeedInc", 1, -2, "left", "mid"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " x" + std::to_string(s.times));
    Tap(s.button, s.times);
    EXPECT_EQ(mover.exportSpeed(), s.speed);
    EXPECT_EQ(PanelText("TextDir"), s.dir);
    EXPECT_EQ(PanelText("TextSpeed"), s.size);
  }
}

TEST_F(ToolKits, MoverCreatesAtTheCursorWithItsSpeedOnceAPlace) {
  Open("hmover").SetCursorPos({2, 0, 15});
  Tap("SpeedInc");
  Tap("Create");
  // An entry holds x, z and the signed speed. One SpeedInc takes the starting -1 to -2, still
  // leftwards.
  EXPECT_EQ(Placed("hmover"), Json::parse("[[2, 15, -2]]"));
  Tap("Create");  // the place is taken now
  kit->SetCursorPos({-1, 0, 16});
  Tap("DirRight");
  Tap("Create");
  EXPECT_EQ(Placed("hmover"), Json::parse("[[2, 15, -2], [-1, 16, 2]]"));
  EXPECT_EQ(scene().FindAll<ItemHMover>().size(), 2u) << "placed posts are shown at once";
}

TEST_F(ToolKits, TwoPostKitsPutTheNearerPostFirstAndNeedBothAtZOneOrMore) {
  struct Case {
    const char* name;
    glm::vec3 a, b;
    bool placeB;
    const char* laser;  // the laser's array, or "[]"
  };
  // The array holds the nearer post's x and z, then the offset to the other post. With A at (3,
  // 50) and B at (-3, 48), B is nearer, giving -3, 48, then 3 - (-3) = 6 and 50 - 48 = 2. Swapping
  // A and B must give the same array. At equal z, B goes first.
  const Case cases[] = {
      {"A ahead", {3, 0, 50}, {-3, 0, 48}, true, "[[-3, 48, 6, 2]]"},
      {"B ahead", {-3, 0, 48}, {3, 0, 50}, true, "[[-3, 48, 6, 2]]"},
      {"level: B first", {1, 0, 48}, {-2, 0, 48}, true, "[[-2, 48, 3, 0]]"},
      {"B never placed", {2, 0, 50}, {0, 0, 0}, false, "[]"},
      {"A at z 0", {2, 0, 0}, {-2, 0, 40}, true, "[]"},
  };
  for (const char* id : {"lazer", "walk_ball"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(id) + ": " + c.name);
      // A stage per case keeps earlier items out of the export. Its view point is set so that the
      // sections around z 0 are live.
      Stage fresh;
      fresh.SetItemFactory(stage.itemFactory());
      fresh.SetViewPoint({0, 0, 0});
      kit = tkFactory->Create(id, fresh);
      ASSERT_NE(kit, nullptr);
      // The id decides which of the two casts succeeds, so exactly one pointer is set and the
      // other picks the branch in the calls below.
      auto* lazer = dynamic_cast<EdTkLazer*>(kit.get());
      auto* ball = dynamic_cast<EdTkWalBall*>(kit.get());
      kit->SetCursorPos(c.a);
      lazer ? lazer->MControl_OnPlaceAPoint() : ball->MControl_OnPlaceAPoint();
      kit->SetCursorPos(c.b);
      if (c.placeB) lazer ? lazer->MControl_OnPlaceBPoint() : ball->MControl_OnPlaceBPoint();
      lazer ? lazer->MControl_OnCreate() : ball->MControl_OnCreate();
      Json expected = Json::parse(c.laser);
      if (ball)
        for (Json& e : expected) e.push_back(1);  // the walking ball's speed
      eng::Json level = fresh.Export();
      Json placed = level["objects"].contains(id) ? level["objects"][id] : Json::array();
      EXPECT_EQ(placed, expected);
      // The kit was made for the stage local to this pass, so it must go before that stage does.
      // The frame then clears its panel and preview before the next case.
      kit->DestroyIt();
      kit.reset();
      Frames(1);
    }
}

TEST_F(ToolKits, LaserPostsFollowThePlacedPointsAndStaySetForASecondLaser) {
  Open("lazer");
  auto* preview = scene().Find(EdTkFactory::LazerPreview)->GetComponent<ItemLazer>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->APos(), glm::vec3(0, 0, -10)) << "posts wait behind the start";
  EXPECT_EQ(preview->BPos(), glm::vec3(0, 0, -10));
  kit->SetCursorPos({3, 0, 50});
  Tap("PointA");
  kit->SetCursorPos({-3, 0, 48});
  Tap("PointB");
  EXPECT_EQ(preview->APos(), glm::vec3(3, 0, 50));
  EXPECT_EQ(preview->BPos(), glm::vec3(-3, 0, 48));
  Tap("Create");
  Tap("Create");
  // Creating does not reset the points, and unlike the mover a second laser is accepted at the
  // same place.
  EXPECT_EQ(Placed("lazer"), Json::parse("[[-3, 48, 6, 2], [-3, 48, 6, 2]]"));
}

TEST_F(ToolKits, WalkingBallSpeedStopsAtThreeAndEndsItsArray) {
  Open("walk_ball");
  auto& ball = dynamic_cast<EdTkWalBall&>(*kit);
  Tap("SpeedDec");
  EXPECT_EQ(ball.ballSpeed(), 1);
  Tap("SpeedInc", 3);
  EXPECT_EQ(ball.ballSpeed(), 3);
  EXPECT_EQ(kit->GetVControl()->FindChild("SpeedText")->GetComponent<eng::ui::Text>()->text, "hi");
  kit->SetCursorPos({-2, 0, 30});
  Tap("PointA");
  kit->SetCursorPos({2, 0, 30});
  Tap("PointB");
  Tap("Create");
  // Both posts are at z 30, so B leads: 2, 30, then -2 - 2 = -4 and 0, and the speed 3. The
  // preview checked below keeps A and B as they were placed, not in this order.
  EXPECT_EQ(Placed("walk_ball"), Json::parse("[[2, 30, -4, 0, 3]]"));
  auto* preview = scene().Find(EdTkFactory::WalkBallPreview)->GetComponent<ItemWalkBall>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->APos(), glm::vec3(-2, 0, 30));
  EXPECT_EQ(preview->BPos(), glm::vec3(2, 0, 30));
}

TEST_F(ToolKits, SimpleKitDrawsAtEveryFreeCursorStopWhileTheSwitchIsOn) {
  stage.AddItem("coin", Json::parse("[2, 5]"));  // already taken
  Open("coin").SetCursorPos({0, 0, 4});
  EXPECT_EQ(Placed("coin").size(), 1u) << "nothing drawn while the switch is off";
  Tap("DrawToggle");  // on: the cursor's place at once
  for (glm::vec3 p :
       {glm::vec3(0, 0, 5), glm::vec3(1, 0, 5), glm::vec3(1, 0, 5), glm::vec3(2, 0, 5)})
    kit->SetCursorPos(p);
  // The repeated stop at (1, 5) and the coin already at (2, 5) add nothing, so three coins join
  // the first one.
  EXPECT_EQ(Placed("coin"), Json::parse("[[2, 5], [0, 4], [0, 5], [1, 5]]"));
  Tap("DrawToggle");  // off
  kit->SetCursorPos({3, 0, 6});
  EXPECT_EQ(Placed("coin").size(), 4u);
}

TEST_F(ToolKits, OnAFinerGridTheFractionsReachTheLevelFileAsTheyAre) {
  Open("hmover").SetCursorPos({-0.75f, 0, 12.5f});
  Tap("Create");
  Tap("SpeedInc");
  kit->SetCursorPos({1, 0, 13});
  Tap("Create");
  eng::Json placed = Placed("hmover");
  EXPECT_EQ(placed, Json::parse("[[-0.75, 12.5, -1], [1, 13, -2]]"));
  // The array comparison above is about values, so the stored number type is checked separately.
  EXPECT_TRUE(placed[1][0].is_number_integer()) << "a whole number is written as one";
}

TEST_F(ToolKits, AKitGoneBeforeItsPanelLeavesNoHandlerOnIt) {
  Open("hmover");
  auto* hud = kit->GetVControl()->GetComponent<EdTkHMoveHUD>();
  ASSERT_NE(hud, nullptr);
  // The cursor is put on a free, valid place, so a create handler left behind by the kit would add
  // a mover and show in the final check.
  kit->SetCursorPos({0, 0, 20});
  kit.reset();  // the editor picked another kind; the panel goes at the frame's end
  // No frame has run since the kit went, so the panel still exists and hud is valid here. Running
  // one before these calls would leave the pointer dangling.
  hud->OnCreate()();
  hud->OnChangeSpeed()(1);
  hud->OnChangeDir()(1);
  EXPECT_EQ(hud->OnCreate().size(), 1u);
  EXPECT_EQ(hud->OnChangeSpeed().size(), 1u);
  EXPECT_EQ(Placed("hmover"), Json::array());
}

}  // namespace
