// The live items made from the game's templates: movers, lasers, walking balls, coins.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "src/core/g.h"
#include "src/scenes/item_templates.h"
#include "src/stage/item_factory.h"
#include "src/stage/item_h_mover.h"
#include "src/stage/item_lazer.h"
#include "src/stage/item_round_link.h"
#include "src/stage/item_simple.h"
#include "src/stage/item_walk_ball.h"
#include "src/stage/plate_rotator.h"
#include "stage/stage_fixture.h"

namespace {

// Makes items by the game's own path, a catalogue entry through the factory and then Init with a
// JSON array, and checks how they move, touch the player and look. The tests mostly step and query
// the items directly, with positions and times worked out by hand. Frames moves the clock, from
// which movers and walking balls take their phase. G::isRoundStarted must be set before an item is
// made, since it decides about editor labels and road height. The static hooks on ItemRoundLink
// are shared, so the fixture clears them after each test.
class MapItems : public StageTest {
protected:
  MapItems() {
    Frames(2);  // a frame time to step movers with
    ItemTemplates::SetupFactory(scene().CreateObject("factory").AddComponent<ItemFactory>());
  }
  ~MapItems() override {
    // A test's hook may capture its local variables by reference, so it must not outlive the test.
    ItemRoundLink::collisionItemTest = nullptr;
    ItemRoundLink::upOffset = nullptr;
  }
  // Returns the item as its concrete class. The cast to a reference throws if the factory made
  // another class, so a mixed-up template ends the test here.
  template <class T>
  T& Make(const char* prefab, const char* type, const char* data) {
    ItemInfo info = CatalogueEntry("id_" + std::string(prefab), prefab, type, "simp");
    IMapItem* item = scene().FindFirst<ItemFactory>()->Create(info);
    EXPECT_NE(item, nullptr) << prefab;
    item->Init(eng::Json::parse(data));
    return dynamic_cast<T&>(*item);
  }
};

TEST_F(MapItems, FactoryMakesEveryKindAndNothingForAKindWithoutDescription) {
  auto& factory = *scene().FindFirst<ItemFactory>();
  for (const char* kind : {"BULLET_BOX", "COIN", "JEWEL", "WALK_BALL_A", "BOX_LONG", "LAZER_RED",
                           "SPIKE_STICK", "BOX_SMALL", "BARREL_RED"}) {
    // Every kind is given the category BLOCK, even the coin: an item's category comes from its
    // catalogue entry, not from its kind.
    IMapItem* item = factory.Create(CatalogueEntry("x", kind, "BLOCK", "simp"));
    ASSERT_NE(item, nullptr) << kind;
    EXPECT_EQ(item->itemID(), "x");
    EXPECT_EQ(item->itemType(), MAP_ITEM_TYPE::BLOCK);
  }
  factory.items.pop_back();
  // The description just dropped was the walking ball's. The kind name still parses, but there is
  // nothing left to build from.
  EXPECT_EQ(factory.Create(CatalogueEntry("x", "WALK_BALL_A", "BLOCK", "walk_ball")), nullptr);
  EXPECT_EQ(factory.Create(CatalogueEntry("x", "coin", "COIN", "simp")), nullptr);
}

TEST_F(MapItems, MoverRunsThreeUnitsASecondAndTurnsAtTheRoadEdges) {
  auto& m = Make<ItemHMover>("SPIKE_STICK", "BLOCK", "[0, 30, 1]");
  // From -3 to 3 and back is 12 units, which at 3 a second takes 4 seconds.
  EXPECT_FLOAT_EQ(m.mPeriodSec, 4.0f);
  // floor(4 s / frame time): 239 or 240 as the float division rounds.
  EXPECT_NEAR(m.mPeriodTick, 240, 1);
  EXPECT_EQ(m.pos(), glm::vec3(0, 0, 30));
  // Init takes the phase from the clock, so the start is set by hand: mid-road, moving right.
  m.mCurPoint = 0;
  m.mDir = 3;
  float minX = 0, maxX = 0;
  int turnAt = -1;
  for (int i = 1; i <= 240; ++i) {
    float before = m.mDir;
    // Each step covers 3 / 60 = 0.05 units, so the edge 3 units away is reached at about step 60,
    // and 240 steps make one period.
    m.XUpdate(1.0f / 60, {});
    if (before > 0 && m.mDir < 0) turnAt = i;
    minX = std::min(minX, m.mCurPoint);
    maxX = std::max(maxX, m.mCurPoint);
  }
  EXPECT_NEAR(turnAt, 60, 1);
  EXPECT_FLOAT_EQ(maxX, 3.0f);
  EXPECT_FLOAT_EQ(minX, -3.0f);
  // A full back-and-forth brings it home, moving right again (each turn may cut one
  // step of 0.05 short).
  EXPECT_NEAR(m.mCurPoint, 0.0f, 0.11f);
  EXPECT_GT(m.mDir, 0);
  EXPECT_NEAR(m.sceneObject().transform().position().x, m.mCurPoint, 1e-5f);
}

// Speed 1 has a period of 4 seconds, so speed 1e-30 would need about 4e30, far more than an
// integer tick count can hold. The count must then be 0.
TEST_F(MapItems, MoverTooSlowToCountItsPeriodKeepsNoPhase) {
  Frames(5);
  for (const char* data : {"[1, 30, 1e-30]", "[1, 30, 1e-45]", "[1, 30, -1e-38]"}) {
    auto& m = Make<ItemHMover>("SPIKE_STICK", "BLOCK", data);
    EXPECT_EQ(m.mPeriodTick, 0) << data;
  }
}

TEST_F(MapItems, MoverMadeAgainLaterIsInPhaseWithOneThatStayed) {
  auto& stayed = Make<ItemHMover>("SPIKE_STICK", "BLOCK", "[1, 30, -2]");
  Frames(37);
  // Frames advanced the clock only as far as this mover is concerned; the loop steps it by the
  // same 37 frame times. The second mover gets its place from the clock alone, and the two must
  // agree.
  for (int i = 0; i < 37; ++i) stayed.SolveDstPoint(GSV::DTIME());
  auto& later = Make<ItemHMover>("SPIKE_STICK", "BLOCK", "[1, 30, -2]");
  EXPECT_NEAR(later.mCurPoint, stayed.mCurPoint, 1e-3f);
  EXPECT_EQ(later.mDir, stayed.mDir);
}

TEST_F(MapItems, MoverFloorLabelOnlyInTheEditor) {
  // The letter is the sign of the third number and the figure is 1.5 times its size: -3 gives
  // L4.5, and 2 gives R3 without a decimal part.
  const std::pair<const char*, const char*> cases[] = {
      {"[0, 30, 1]", "R1.5"}, {"[0, 30, -3]", "L4.5"}, {"[0, 30, 2]", "R3"}};
  for (auto [data, text] : cases) {
    auto& m = Make<ItemHMover>("SPIKE_STICK", "BLOCK", data);
    ASSERT_TRUE(m.mDescFloor) << data;
    auto* label = m.mDescFloor->GetComponentInChildren<eng::TextMesh>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, text);
    EXPECT_NEAR(m.mDescFloor->transform().position().y, 0.1f, 1e-6f);
  }
  G::isRoundStarted = true;
  auto& inRound = Make<ItemHMover>("SPIKE_STICK", "BLOCK", "[0, 30, 1]");
  EXPECT_FALSE(inRound.mDescFloor);
  // The label goes with its mover.
  auto& m = Make<ItemHMover>("SPIKE_STICK", "BLOCK", "[0, 50, 1]");
  G::isRoundStarted = false;
  EXPECT_FALSE(m.mDescFloor);
}

TEST_F(MapItems, LaserContactGeometry) {
  // The numbers are post A's x and z, then the offset to post B, so the beam runs from (-3, 40) to
  // (3, 40).
  auto& laser = Make<ItemLazer>("LAZER_RED", "BLOCK", "[-3, 40, 6, 0]");
  struct Case {
    glm::vec2 player;
    bool hit;
  };
  const Case cases[] = {
      {{0, 40.3f}, true},     // 0.3 from the beam < 0.45
      {{0, 40.5f}, false},    // 0.5 from the beam
      {{-3.5f, 40}, true},    // post A: 0.5 < 0.6
      {{4, 40}, false},       // past the end, 1.0 from post B
      {{2.9f, 39.8f}, true},  // post B
      {{0, 39.0f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(laser.XCollision({c.player, 0.2f}), c.hit) << c.player.x << "," << c.player.y;
  EXPECT_EQ(laser.pos(), glm::vec3(-3, 0, 40));
  EXPECT_FALSE(laser.mSinglePlace);
  EXPECT_FLOAT_EQ(laser.mLength, 6.0f);
}

TEST_F(MapItems, LaserFarAheadIsNotTestedAndClosePostsAreOnePost) {
  auto& laser = Make<ItemLazer>("LAZER_RED", "BLOCK", "[-3, 40, 6, -8]");
  // Post B lies at z 32: the nearest end decides the early skip, so B still hits.
  EXPECT_TRUE(laser.XCollision({{3, 32}, 0.2f}));
  // Two units short of post B, the nearer end, and out of reach.
  EXPECT_FALSE(laser.XCollision({{3, 30}, 0.2f}));
  // An offset of 0.2 merges the posts, while 0.3 below keeps them apart. The merged laser's length
  // is a fixed 0.001, not the 0.2 given.
  auto& single = Make<ItemLazer>("LAZER_RED", "BLOCK", "[0, 40, 0.2, 0]");
  EXPECT_TRUE(single.mSinglePlace);
  EXPECT_FLOAT_EQ(single.mLength, 0.001f);
  // The distance to the post is about 0.51, within the 0.6 reach; the next point is about 0.71
  // away.
  EXPECT_TRUE(single.XCollision({{0.1f, 40.5f}, 0.2f}));
  EXPECT_FALSE(single.XCollision({{0.1f, 40.7f}, 0.2f}));
  auto& apart = Make<ItemLazer>("LAZER_RED", "BLOCK", "[0, 40, 0.3, 0]");
  EXPECT_FALSE(apart.mSinglePlace);
}

TEST_F(MapItems, WalkingBallSwingsInPhaseWithTheClock) {
  // Post A is at (2, 60) and post B 6 further along z. At time 0 the ball is midway, at 63.
  auto& w = Make<ItemWalkBall>("WALK_BALL_A", "BLOCK", "[2, 60, 0, 6, 1]");
  EXPECT_FLOAT_EQ(w.ballSpeed, 2.0f);
  EXPECT_NEAR(w.BallPosAt(0).z, 63.0f, 1e-4f);
  // 37.70 / 18.85 is about 2 seconds. A quarter of that takes the ball to post B at 66, three
  // quarters to post A at 60.
  double period = 2 * std::numbers::pi * 6 / (3 * 3.1415 * 2);
  EXPECT_NEAR(period, 2.0, 0.01);
  EXPECT_NEAR(w.BallPosAt(period / 4).z, 66.0f, 1e-3f);
  EXPECT_NEAR(w.BallPosAt(3 * period / 4).z, 60.0f, 1e-3f);
  EXPECT_NEAR(w.BallPosAt(1.3 + period).z, w.BallPosAt(1.3).z, 1e-3f);
}

TEST_F(MapItems, WalkingBallContactGeometry) {
  auto& w = Make<ItemWalkBall>("WALK_BALL_A", "BLOCK", "[2, 60, 0, 6, 1]");
  // Puts the ball where the clock wants it. The points below are taken from its actual position,
  // so they hold at whatever time the test runs.
  w.XUpdate(0, {});
  glm::vec3 ball = w.ball->transform().position();
  EXPECT_TRUE(w.XCollision({{ball.x + 0.6f, ball.z}, 0.2f}));  // 0.6 < 0.7
  EXPECT_FALSE(w.XCollision({{ball.x + 0.75f, ball.z}, 0.2f}));
  EXPECT_TRUE(w.XCollision({{2.5f, 60}, 0.2f}));  // post A
  EXPECT_TRUE(w.XCollision({{2, 66.5f}, 0.2f}));  // post B
  EXPECT_FALSE(w.XCollision({{2, 54}, 0.2f}));    // more than 5 before it
  // The ends are only about 0.14 apart, so they count as one place and the ball stays on post A
  // despite its speed.
  auto& single = Make<ItemWalkBall>("WALK_BALL_A", "BLOCK", "[0, 80, 0.1, 0.1, 3]");
  single.XUpdate(0, {});
  EXPECT_TRUE(single.singlePlace);
  EXPECT_EQ(single.ball->transform().position(), single.APos());
}

TEST_F(MapItems, CoinsTakeTheirGroupColourAndJewelsIgnoreIt) {
  auto& coin = Make<ItemSimple>("COIN", "COIN", "[1, 12]");
  EXPECT_EQ(coin.sceneObject().transform().position(), glm::vec3(1, 0, 12));
  // An assertion that stops the test, because the materials are indexed below.
  ASSERT_GE(coin.groupMaterial.size(), 4u);
  // The mesh sits on the item's first child, not on its own object.
  auto renderer = [](ItemSimple& i) {
    return i.sceneObject()
        .transform()
        .children()
        .front()
        ->sceneObject()
        .GetComponent<eng::MeshRenderer>();
  };
  // Group numbers wrap round four materials: 5 % 4 = 1, and 8 % 4 = 0 below.
  coin.SetGroupNumber(5);
  EXPECT_EQ(renderer(coin)->material, coin.groupMaterial[1]);
  coin.SetGroupNumber(8);
  EXPECT_EQ(renderer(coin)->material, coin.groupMaterial[0]);
  auto& jewel = Make<ItemSimple>("JEWEL", "JEWEL", "[0, 12]");
  eng::MaterialPtr before = renderer(jewel)->material;
  jewel.SetGroupNumber(1);
  EXPECT_EQ(renderer(jewel)->material, before);
}

TEST_F(MapItems, PickupsReportThePlayerAndLeaveAnEffectWhenCollected) {
  std::vector<IMapItem*> reported;
  ItemRoundLink::collisionItemTest = [&](IMapItem* i) { reported.push_back(i); };
  auto& coin = Make<ItemSimple>("COIN", "COIN", "[1, 12]");
  ASSERT_NE(coin.sceneObject().GetComponent<eng::Collider>(), nullptr);
  EXPECT_TRUE(coin.sceneObject().GetComponent<eng::Collider>()->isTrigger);
  auto& other = scene().CreateObject("crate");
  auto& otherCol = other.AddComponent<eng::SphereCollider>();
  // A collider whose object lacks the Player tag must not be reported.
  coin.OnTriggerEnter(otherCol);
  EXPECT_TRUE(reported.empty());
  auto& player = scene().CreateObject("player");
  player.tag = "Player";
  coin.OnTriggerEnter(player.AddComponent<eng::SphereCollider>());
  EXPECT_EQ(reported, (std::vector<IMapItem*>{&coin}));
  coin.RemoveFromScene(true);
  eng::SceneObject* fx = scene().Find(ItemTemplates::FxCoin);
  ASSERT_NE(fx, nullptr);
  // The effect appears half a unit above where the coin lay.
  EXPECT_EQ(fx->transform().position(), glm::vec3(1, 0.5f, 12));
}

TEST_F(MapItems, RoadHeightLiftsItemsOnlyInARound) {
  // At z 50 this gives 50 / 100 = 0.5, which only the item made during the round may take on.
  ItemRoundLink::upOffset = [](float z) { return z / 100; };
  auto& editor = Make<ItemSimple>("BOX_SMALL", "BLOCK", "[0, 50]");
  G::isRoundStarted = true;
  auto& round = Make<ItemSimple>("BOX_SMALL", "BLOCK", "[0, 50]");
  EXPECT_EQ(editor.sceneObject().transform().position().y, 0.0f);
  EXPECT_FLOAT_EQ(round.sceneObject().transform().position().y, 0.5f);
}

TEST_F(MapItems, PlateOrbitsTheParentsUpAxis) {
  auto& parent = scene().CreateObject("ring");
  auto& plate = scene().CreateObject("plate", &parent);
  auto& r = plate.AddComponent<PlateRotator>();
  r.rotSpeed = 90;
  r.polarH = 2;
  r.polarR = 0;
  Frames(1);
  Frames(60);
  // 60 frames at 90 degrees a second make 90 degrees, and the single frame before them adds 90 /
  // 60 = 1.5.
  EXPECT_NEAR(r.currRot, 90 + 1.5f, 2.0f);
  glm::vec3 p = plate.transform().localPosition;
  EXPECT_NEAR(glm::length(p), 2.0f, 1e-4f);
  // The angle is counted from the z axis towards x, hence x as the first argument.
  float angle = glm::degrees(std::atan2(p.x, p.z));
  EXPECT_NEAR(angle, r.currRot, 1e-3f);
  glm::vec3 facing = plate.transform().localRotation * glm::vec3(0, 0, 1);
  // p has length 2, so p / 2 is a unit vector; a product of 1 means the plate faces straight away
  // from the centre.
  EXPECT_NEAR(glm::dot(facing, p / 2.0f), 1.0f, 1e-4f);
}

}  // namespace
