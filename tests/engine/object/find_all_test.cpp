#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/scene.h"
#include "engine/object/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

class Marker : public eng::Component {};
class Other : public eng::Component {};

// An interface beside the component base, so that the cast moves the pointer.
struct Hittable {
  virtual ~Hittable() = default;
  int hits = 0;
};
class Padding {
public:
  virtual ~Padding() = default;
  char bytes[24] = {};
};
class Target : public Marker, public Padding, public Hittable {};
class Wall : public Other, public Hittable {};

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

namespace {

// As<T> answers what dynamic_cast answers, also for interfaces the component base does not
// know and for two classes that share one; each class learns its answers on its own.
TEST_F(EngineTest, AsAnswersLikeACastForEachClassOfComponent) {
  BootEmpty();
  eng::SceneObject& o = scene().CreateObject("o");
  eng::Component* parts[] = {&o.AddComponent<Marker>(), &o.AddComponent<Target>(),
                             &o.AddComponent<Wall>(), &o.AddComponent<Other>()};
  for (int round = 0; round < 2; ++round)  // the second round answers from the tables
    for (eng::Component* c : parts) {
      EXPECT_EQ(c->As<Marker>(), dynamic_cast<Marker*>(c));
      EXPECT_EQ(c->As<Target>(), dynamic_cast<Target*>(c));
      EXPECT_EQ(c->As<Other>(), dynamic_cast<Other*>(c));
      EXPECT_EQ(c->As<Hittable>(), dynamic_cast<Hittable*>(c));
    }
  EXPECT_EQ(o.GetComponent<Hittable>(), dynamic_cast<Hittable*>(parts[1]));
  EXPECT_EQ(o.GetComponentsInChildren<Hittable>(),
            (std::vector<Hittable*>{dynamic_cast<Hittable*>(parts[1]),
                                    dynamic_cast<Hittable*>(parts[2])}));
  EXPECT_EQ(scene().FindAll<Hittable>(), o.GetComponentsInChildren<Hittable>());
}

// The lists of kinds asked for before a scene switch hold what the new scene holds: the
// kept object's components, the new ones, nothing of the old scene.
TEST_F(EngineTest, FindAllAfterASceneSwitchHoldsTheKeptAndTheNew) {
  engine().scenes().Register("one", [](eng::Scene& s) {
    s.CreateObject("old").AddComponent<Marker>();
    eng::SceneObject& keeper = s.CreateObject("keeper");
    keeper.AddComponent<Target>();
    s.CreateObject("child", &keeper).AddComponent<Marker>();
    s.DontDestroyOnLoad(keeper);
  });
  engine().scenes().Register("two",
                             [](eng::Scene& s) { s.CreateObject("new").AddComponent<Marker>(); });
  engine().Boot("one");
  ASSERT_EQ(scene().FindAll<Marker>().size(), 3u);
  Frames(1);
  engine().scenes().Load("two");
  Frames(1);
  eng::SceneObject* keeper = scene().Find("keeper");
  ASSERT_NE(keeper, nullptr);
  Marker* kept = keeper->GetComponent<Target>();
  Marker* child = keeper->FindChild("child")->GetComponent<Marker>();
  Marker* fresh = scene().Find("new")->GetComponent<Marker>();
  std::vector<Marker*> all = scene().FindAll<Marker>();
  std::sort(all.begin(), all.end());
  std::vector<Marker*> want{kept, child, fresh};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(all, want);
  EXPECT_EQ(scene().FindAll<Hittable>().size(), 1u);
  scene().DestroyImmediate(*keeper);
  Frames(1);
  EXPECT_EQ(scene().FindAll<Marker>(), std::vector<Marker*>{fresh});
}

}  // namespace
