#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

class Marker : public eng::Component {};
class Other : public eng::Component {};

// FindAll and FindFirst keep a list per kind between frames: it must follow every add,
// destroy, deactivation and disable.
TEST_F(EngineTest, FindAllFollowsAddsDestroysAndActivation) {
  BootEmpty();
  EXPECT_TRUE(scene().FindAll<Marker>().empty());
  auto& a = scene().CreateObject("a");
  auto& ma = a.AddComponent<Marker>();
  a.AddComponent<Other>();
  EXPECT_EQ(scene().FindAll<Marker>(), std::vector<Marker*>{&ma});
  auto& b = scene().CreateObject("b");
  auto& mb = b.AddComponent<Marker>();
  EXPECT_EQ(scene().FindAll<Marker>(), (std::vector<Marker*>{&ma, &mb}));
  EXPECT_EQ(scene().FindFirst<Marker>(), &ma);

  a.SetActive(false);
  EXPECT_EQ(scene().FindFirst<Marker>(), &mb);
  EXPECT_EQ(scene().FindFirstIncludingInactive<Marker>(), &ma);
  a.SetActive(true);
  mb.SetEnabled(false);
  EXPECT_EQ(scene().FindAll<Marker>(), std::vector<Marker*>{&ma});
  mb.SetEnabled(true);

  scene().Destroy(a);  // gone from the answers at once, freed at the frame's end
  EXPECT_EQ(scene().FindAll<Marker>(), std::vector<Marker*>{&mb});
  Frames(1);
  EXPECT_EQ(scene().FindAll<Marker>(), std::vector<Marker*>{&mb});
  EXPECT_EQ(scene().FindAll<Other>().size(), 0u);
  auto& c = scene().CreateObject("c");
  auto& mc = c.AddComponent<Marker>();
  scene().DestroyImmediate(mb);
  EXPECT_EQ(scene().FindAll<Marker>(), std::vector<Marker*>{&mc});
}

}  // namespace
