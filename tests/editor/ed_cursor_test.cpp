// The editor's cursor, camera and wall markers in an empty scene.
#include "src/editor/ed_cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/camera.h"
#include "src/editor/ed_camera.h"
#include "src/editor/ed_section_gen.h"
#include "support/engine_fixture.h"

namespace {

// Camera and cursor wired together without the rest of the editor. `announced` collects what
// onChangePos reports, so a test can check both the values and how often they came.
class Cursor : public EngineTest {
protected:
  Cursor() {
    BootEmpty();
    auto& camObj = scene().CreateObject("camera");
    cam = &camObj.AddComponent<eng::Camera>();
    // Half the headless screen's height in points: one world unit per point of drag.
    cam->orthographicSize = static_cast<float>(engine().screen().height) / 2;
    edCam = &camObj.AddComponent<EdCamera>();
    cursor = &scene().CreateObject("cursor").AddComponent<EdCursor>();
    edCam->SetCursor(cursor);
    cursor->onChangePos() += [this](const glm::vec3& p) { announced.push_back(p); };
    cursor->SetGridSize(4);
    announced.clear();
  }
  // Calls the drag handler directly, without a frame, so the real and snapped positions can be
  // read straight after it. The glide of the object's transform still needs frames.
  void Drag(float dx, float dy) {
    eng::ui::PointerEventData d;
    d.delta = {dx, dy};
    cursor->OnDragDelegate(d);
  }
  void Key(const std::string& key) {
    engine().InjectInput([key](eng::Input& in) { in.KeyDown(key); });
    Frames(1);
    engine().InjectInput([key](eng::Input& in) { in.KeyUp(key); });
    Frames(1);
  }

  eng::Camera* cam = nullptr;
  EdCamera* edCam = nullptr;
  EdCursor* cursor = nullptr;
  std::vector<glm::vec3> announced;
};

// At grid size 4 the snap step is one unit. Real x 2.7 gives 2 and -2.7 gives -2, where rounding
// down would give -3. A drag of 5 along z would lead to -5, so the road's start holds it at 0.
TEST_F(Cursor, DragsAgainstTheFingerAndSnapsTowardZeroWithinTheRoad) {
  struct Case {
    float dx, dy;  // drag in points from the start
    float realX, realZ;
    float snapX, snapZ;
  };
  const Case cases[] = {
      {-2.7f, 0, 2.7f, 0, 2, 0},
      {2.7f, 0, -2.7f, 0, -2, 0},
      // The snap is held inside the limit, the real x half a unit outside it.
      {-3.9f, 0, 3.9f, 0, 3, 0},
      {-4.6f, 0, 4.0f, 0, 3, 0},
      {4.6f, 0, -4.0f, 0, -3, 0},
      {0, -12.6f, 0, 12.6f, 0, 12},
      {0, 5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    cursor->SetPos({0, 0, 0});
    Drag(c.dx, c.dy);
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EXPECT_NEAR(cursor->GetRealPos().x, c.realX, 1e-4);
    EXPECT_NEAR(cursor->GetRealPos().z, c.realZ, 1e-4);
    EXPECT_EQ(cursor->GetSnapPos(), glm::vec3(c.snapX, 0, c.snapZ));
  }
}

TEST_F(Cursor, AnnouncesOnlyANewSnappedPositionOnDrags) {
  cursor->SetPos({0, 0, 10});
  announced.clear();
  Drag(-0.4f, -0.5f);  // real (0.4, 10.5): still (0, 10)
  EXPECT_TRUE(announced.empty());
  EXPECT_NEAR(cursor->GetRealPos().z, 10.5f, 1e-4);
  // The fraction left by the first drag counts: 10.5 + 0.6 = 11.1 snaps to 11. Starting from the
  // snapped 10 would reach only 10.6 and announce nothing.
  Drag(0, -0.6f);  // real z 11.1
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], glm::vec3(0, 0, 11));
  // SetPos announces even the same place.
  cursor->SetPos({0, 0, 11});
  EXPECT_EQ(announced.size(), 2u);
}

TEST_F(Cursor, GridSizeZeroMeansOneAQuarterStep) {
  // With the step still one unit this snaps to (0, 0). Re-snapping from the real position instead
  // would turn it into (0.25, 0.5) in the check below.
  cursor->SetPos({0.3f, 0, 0.6f});
  cursor->SetGridSize(0);
  EXPECT_FLOAT_EQ(cursor->mGridSize, 1);
  EXPECT_EQ(cursor->GetSnapPos(), glm::vec3(0, 0, 0));  // re-snapped from the old snap
  cursor->SetPos({0.3f, 0, 0.6f});
  EXPECT_EQ(cursor->GetSnapPos(), glm::vec3(0.25f, 0, 0.5f));
  // -0.3 is 1.2 quarter steps below zero and is cut to one, so the snap is -0.25 and not -0.5.
  cursor->SetPos({-0.3f, 0, 0.6f});
  EXPECT_EQ(cursor->GetSnapPos(), glm::vec3(-0.25f, 0, 0.5f));
}

TEST_F(Cursor, ArrowKeysStepOneGridPointWithinTheRoadAndAnnounceIt) {
  cursor->SetPos({2, 0, 0});
  announced.clear();
  Key("right");
  Key("right");  // 3.5 is the limit: stays at 3
  Key("down");   // z stays 0
  Key("up");
  Key("left");
  // Five presses leave three entries, as the two steps held at the limits announce nothing.
  const std::vector<glm::vec3> want = {{3, 0, 0}, {3, 0, 1}, {2, 0, 1}};
  EXPECT_EQ(announced, want);
}

TEST_F(Cursor, WheelScrollsAlongTheRoad) {
  cursor->SetPos({0, 0, 10});
  announced.clear();
  engine().InjectInput([](eng::Input& in) { in.Wheel({0, 1}, {100, 100}); });
  Frames(1);
  EXPECT_EQ(cursor->GetSnapPos(), glm::vec3(0, 0, 10 + EdCursor::WheelStep));
  EXPECT_EQ(announced.size(), 1u);
}

TEST_F(Cursor, ObjectAndCameraGlideAfterTheCursor) {
  cursor->SetPos({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(cam->orthographic);
  // The half unit separates the two targets: the object settles on the snapped 50, the camera on
  // the real 50.5.
  Drag(0, -50.5f);  // real z 50.5, snapped 50
  Frames(1);
  float cz = cursor->transform().position().z, camZ = edCam->transform().position().z;
  EXPECT_GT(cz, 0);
  EXPECT_LT(cz, 50);
  EXPECT_GT(camZ, 0);
  EXPECT_LT(camZ, cz);  // the camera's factor is slower
  Frames(120);
  EXPECT_NEAR(cursor->transform().position().z, 50, 1e-3);
  // The camera follows the unsnapped position, 20 up.
  EXPECT_NEAR(edCam->transform().position().z, 50.5f, 1e-3);
  EXPECT_NEAR(edCam->transform().position().y, 20, 1e-3);
}

class Walls : public EngineTest {
protected:
  Walls() {
    BootEmpty();
    eng::Templates::Register("test_wall",
                             [](eng::Scene& s, eng::SceneObject* parent) -> eng::SceneObject& {
                               return s.CreateObject("wall", parent);
                             });
    gen = &scene().CreateObject("walls").AddComponent<EdSectionGen>();
    gen->wallPrefab = "test_wall";
  }
  // Counts in the scene and not in wallList, so an old wall that was dropped from the list but not
  // destroyed would still show.
  int WallObjects() {
    int n = 0;
    for (auto* o : scene().RootObjects()) n += o->name == "wall";
    return n;
  }
  EdSectionGen* gen = nullptr;
};

TEST_F(Walls, MadeEveryHundredUnitsAndRebuiltOnlyPastFiveUnits) {
  gen->SetTargetPos({0, 0, 0});
  // From -100 to 2900 in steps of 100: 3000 / 100 + 1 = 31.
  ASSERT_EQ(gen->wallList.size(), 31u);
  EXPECT_EQ(gen->wallList.front()->transform().position(), glm::vec3(0, 0, -100));
  EXPECT_EQ(gen->wallList.back()->transform().position(), glm::vec3(0, 0, 2900));
  eng::SceneObject* first = gen->wallList.front().Get();
  gen->SetTargetPos({0, 0, 5});
  EXPECT_EQ(gen->wallList.front().Get(), first);
  // The distance is measured from where the walls were last built, still 0 here. Had the call
  // before moved that point to 5, this one would be 10 away and rebuild them.
  gen->SetTargetPos({0, 0, -5});
  EXPECT_EQ(gen->wallList.front().Get(), first);
  gen->SetTargetPos({0, 0, 5.5f});
  EXPECT_NE(gen->wallList.front().Get(), first);
  // The old walls are gone at once, not at the end of the frame.
  EXPECT_EQ(WallObjects(), 31);
  EXPECT_FLOAT_EQ(gen->targetPos, 5.5f);
}

}  // namespace
