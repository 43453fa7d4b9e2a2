// Ref<T>: a handle that knows when its object is gone, and how handles compare.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class RefTest : public EngineTest {
protected:
  void SetUp() override { BootEmpty(); }
};

TEST_F(RefTest, EqualityFollowsTheObjectAndTreatsGoneAsEmpty) {
  eng::SceneObject& a = scene().CreateObject("a");
  eng::SceneObject& b = scene().CreateObject("b");
  eng::Ref<eng::SceneObject> a1(a), a2(&a), bRef(b), empty;

  EXPECT_TRUE(a1 == a2);
  EXPECT_FALSE(a1 == bRef);
  EXPECT_FALSE(a1 == empty);
  EXPECT_TRUE(empty == eng::Ref<eng::SceneObject>(nullptr));

  scene().DestroyImmediate(a);
  // A handle to a destroyed object equals an empty one, and so do two such handles.
  EXPECT_TRUE(a1 == empty);
  EXPECT_TRUE(a1 == a2);
  EXPECT_FALSE(a1 == bRef);
  EXPECT_FALSE(a1);
  EXPECT_EQ(a1.Get(), nullptr);
}

TEST_F(RefTest, BaseHandleSharesTheLifeOfTheObject) {
  eng::SceneObject& obj = scene().CreateObject("o");
  struct Part : eng::Component {};
  Part& part = obj.AddComponent<Part>();
  eng::Ref<Part> partRef(part);
  eng::ObjectRef asObject = partRef;
  eng::ObjectRef objectRef(&obj);

  EXPECT_TRUE(asObject == eng::ObjectRef(&part));
  EXPECT_FALSE(asObject == objectRef);
  // The handle outlives the scene object it points to without dangling.
  scene().Destroy(obj);
  EXPECT_TRUE(asObject);
  Frames(1);
  EXPECT_FALSE(asObject);
  EXPECT_FALSE(partRef);
  EXPECT_FALSE(objectRef);
  asObject.Reset();
  EXPECT_EQ(asObject.Raw(), nullptr);
}

TEST(RefLifetime, HandleOutlivesItsEngine) {
  eng::Ref<eng::SceneObject> ref;
  {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60));
    engine.scenes().Register("s", [&](eng::Scene& s) { ref = &s.CreateObject("o"); });
    engine.Boot("s");
    ASSERT_TRUE(ref);
  }
  // A handle kept in a static holder must stay safe to test after everything is gone.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
