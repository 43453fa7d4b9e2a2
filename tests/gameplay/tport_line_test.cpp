// The line between two points: its ends keep to the points, YUp above them, however and
// whenever in the frame they move; the laser's beam is drawn by it.
#include "src/gameplay/tport_line.h"

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/line_renderer.h"
#include "src/scenes/item_templates.h"
#include "src/stage/item_lazer.h"
#include "support/engine_fixture.h"

namespace {

// Moves its object along a path every frame, in the updates (before the line's late call).
class Walker : public eng::Component {
public:
  glm::vec3 step{0.0f};
  void Update() override { transform().SetPosition(transform().position() + step); }
};

std::vector<glm::vec3> Ends(const eng::SceneObject& line) {
  return line.GetComponent<eng::LineRenderer>()->positions;
}

class TPortLineTest : public EngineTest {
protected:
  TPortLineTest() { BootEmpty(); }
};

TEST_F(TPortLineTest, EndsFollowMovingPointsRaisedByYUp) {
  // Made first, so that its updates come before the points move in theirs.
  auto& line = scene().CreateObject("line");
  line.AddComponent<eng::LineRenderer>();
  auto& t = line.AddComponent<TPortLine>();
  // The line's own object stands elsewhere and is turned: that must not move the ends.
  line.transform().SetPosition({10, 10, 10});
  line.transform().SetLocalEulerAngles({0, 90, 0});
  auto& a = scene().CreateObject("a");
  auto& b = scene().CreateObject("b");
  a.transform().SetPosition({-2, 0, 5});
  b.transform().SetPosition({3, 1, 8});
  a.AddComponent<Walker>().step = {0.1f, 0, 0.5f};
  // B rides on a moving parent: the line uses its place in the world.
  auto& carrier = scene().CreateObject("carrier");
  b.transform().SetParent(&carrier.transform(), true);
  carrier.AddComponent<Walker>().step = {0, 0.2f, 0};
  t.APoint = &a;
  t.BPoint = &b;
  t.YUp = 0.7f;
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    const glm::vec3 up(0, 0.7f, 0);
    std::vector<glm::vec3> want{a.transform().position() + up, b.transform().position() + up};
    EXPECT_EQ(Ends(line), want) << "frame " << frame;
  }
  EXPECT_NEAR(a.transform().position().z, 7.5f, 1e-4f) << "the points did move";
  EXPECT_NEAR(b.transform().position().y, 2.0f, 1e-4f);
}

TEST_F(TPortLineTest, AGonePointLeavesNothingDrawn) {
  auto& a = scene().CreateObject("a");
  auto& b = scene().CreateObject("b");
  b.transform().SetPosition({0, 0, 4});
  auto& line = scene().CreateObject("line");
  line.AddComponent<eng::LineRenderer>();
  auto& t = line.AddComponent<TPortLine>();
  t.APoint = &a;
  t.BPoint = &b;
  Frames(1);
  ASSERT_EQ(Ends(line).size(), 2u);
  scene().Destroy(b);
  Frames(2);
  EXPECT_TRUE(Ends(line).empty());
}

TEST_F(TPortLineTest, TheLasersBeamRunsPostToPostAndHidesForOnePost) {
  ItemTemplates::Register();
  eng::SceneObject* o = eng::Templates::Instantiate(ItemTemplates::Lazer, scene());
  ASSERT_TRUE(o);
  auto* laser = o->GetComponent<ItemLazer>();
  ASSERT_TRUE(laser);
  laser->Init(eng::Json::parse("[-3, 40, 6, 0]"));
  Frames(1);
  auto lines = o->GetComponentsInChildren<TPortLine>();
  ASSERT_EQ(lines.size(), 2u) << "a core and its glow";
  auto check = [&](const char* when) {
    for (TPortLine* l : lines) {
      std::vector<glm::vec3> want{laser->APos() + glm::vec3(0, 0.7f, 0),
                                  laser->BPos() + glm::vec3(0, 0.7f, 0)};
      EXPECT_EQ(Ends(l->sceneObject()), want) << when;
    }
  };
  check("as placed");
  EXPECT_EQ(laser->APos(), glm::vec3(-3, 0, 40));
  EXPECT_EQ(laser->BPos(), glm::vec3(3, 0, 40));
  // The editor drags post B.
  laser->SetBPos({1, 0, 44});
  Frames(1);
  check("after a drag");
  EXPECT_TRUE(laser->beam->activeInHierarchy());
  // Both posts on one place: no beam.
  laser->SetBPos(laser->APos());
  Frames(1);
  EXPECT_FALSE(laser->beam->activeInHierarchy());
}

}  // namespace
