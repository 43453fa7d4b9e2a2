// The order in which the engine calls components, and when destroys and scene switches land.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Calls = std::vector<std::string>;

// Writes "<name>.<call>" for every engine call; hooks let a test act inside a call.
class Recorder : public eng::Component {
public:
  // The list is held by reference and must outlive the component, since OnDisable and OnDestroy
  // still write to it during teardown.
  Recorder(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}

  // Hooks for the calls in which tests act; an empty one is skipped. OnEnable, OnDisable and
  // OnDestroy have none and pass nullptr to Note, which becomes an empty function.
  std::function<void()> onAwake, onStart, onUpdate, onLateUpdate;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", nullptr); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", nullptr); }
  void OnDestroy() override { Note("OnDestroy", nullptr); }

private:
  // The entry is written before the hook runs, so a hook that throws still leaves its call in the
  // list, and whatever the hook sets off is recorded after it. Nothing of the component is touched
  // once the hook returns, which lets a hook destroy its own component.
  void Note(const char* call, const std::function<void()>& hook) {
    calls_.push_back(name_ + "." + call);
    // A copy, so a hook may clear itself while it runs.
    if (std::function<void()> h = hook) h();
  }
  Calls& calls_;
  std::string name_;
};

// A base of its own so the list outlives the engine, whose teardown still records calls.
struct CallList {
  Calls calls;
};

// CallList must stay the first base: bases are destroyed in reverse order, so EngineTest goes
// first while the list is still there to be written to.
class LifecycleTest : public CallList, public EngineTest {
protected:
  // Gives the new root object and its recorder the same name, so Find(name) and the "<name>."
  // entries speak of the same thing. Unless the object is inactive, Awake and OnEnable are already
  // in the list when this returns.
  Recorder& Add(const std::string& name) {
    return scene().CreateObject(name).AddComponent<Recorder>(calls, name);
  }
  // Hands over the calls so far and leaves the list empty, so each expectation covers only what
  // happened since the last Take. A bare Take() drops setup calls that a test does not care about.
  Calls Take() { return std::exchange(calls, {}); }
};

TEST_F(LifecycleTest, StartWaitsForTheWholeSceneThenUpdatesRunInOrder) {
  engine().scenes().Register("built", [&](eng::Scene& s) {
    s.CreateObject("a").AddComponent<Recorder>(calls, "a");
    calls.push_back("a added");
    s.CreateObject("b").AddComponent<Recorder>(calls, "b");
  });
  engine().Boot("built");
  // Awake and OnEnable come at the AddComponent call; no Start while the scene is being built.
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a added", "b.Awake", "b.OnEnable"));

  // Each phase runs over all components before the next begins: both Starts, then both Updates,
  // then both LateUpdates. The second frame has no Start, as it comes once per component.
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                  "b.LateUpdate"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  BootEmpty();
  Recorder& a = Add("a");
  a.onUpdate = [&] {
    // Clears itself so that only one "late" is made; left in place it would add another in every
    // frame. The lambda may go on using its captures because Note runs a copy.
    a.onUpdate = nullptr;
    Add("late");
  };
  // Awake and OnEnable of "late" come inside the Add call, hence between a.Update and
  // a.LateUpdate. Not yet started, it gets no LateUpdate in this frame either.
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "late.Awake",
                                  "late.OnEnable", "a.LateUpdate"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("late.Start", "a.Update", "late.Update", "a.LateUpdate",
                                  "late.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyLandsAtTheEndOfTheFrame) {
  BootEmpty();
  Recorder& killer = Add("killer");
  Add("victim");
  // Taken before the destroy, because Find stops returning the object as soon as Destroy is called
  // while the handle stays set until the object is really gone.
  eng::Ref<eng::SceneObject> victim = scene().Find("victim");
  Frames(1);
  Take();

  bool aliveInLateUpdate = false;
  killer.onUpdate = [&] {
    killer.onUpdate = nullptr;
    scene().Destroy(*victim);
    // Still there for the rest of the frame, but no longer found.
    EXPECT_TRUE(victim);
    EXPECT_EQ(scene().Find("victim"), nullptr);
  };
  // Runs after the Destroy call in the same frame, so it shows that the object outlasts the whole
  // Update phase and not just the call.
  killer.onLateUpdate = [&] { aliveInLateUpdate = bool(victim); };
  Frames(1);
  EXPECT_TRUE(aliveInLateUpdate);
  EXPECT_FALSE(victim);
  // The victim takes no further part in the frame, then gets its teardown calls.
  EXPECT_THAT(Take(), ElementsAre("killer.Update", "killer.LateUpdate", "victim.OnDisable",
                                  "victim.OnDestroy"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("killer.Update", "killer.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyOfOneComponentKeepsItsObject) {
  BootEmpty();
  eng::SceneObject& obj = scene().CreateObject("obj");
  Recorder& gone = obj.AddComponent<Recorder>(calls, "gone");
  obj.AddComponent<Recorder>(calls, "kept");
  eng::Ref<eng::Component> goneRef(gone);
  Frames(1);
  Take();
  scene().Destroy(gone);
  // Destroy on a component is put off in the same way as on an object: the handle is still set
  // here and empties only with the frame below, in which "gone" gets no Update.
  EXPECT_TRUE(goneRef);
  EXPECT_EQ(obj.GetComponent<Recorder>()->sceneObject().name, "obj");
  Frames(1);
  EXPECT_FALSE(goneRef);
  EXPECT_TRUE(obj.IsAlive());
  EXPECT_THAT(Take(),
              ElementsAre("kept.Update", "kept.LateUpdate", "gone.OnDisable", "gone.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyImmediateTakesEffectInTheCallWithChildren) {
  BootEmpty();
  eng::SceneObject& parent = scene().CreateObject("parent");
  parent.AddComponent<Recorder>(calls, "parent");
  eng::SceneObject& child = scene().CreateObject("child", &parent);
  child.AddComponent<Recorder>(calls, "child");
  eng::Ref<eng::SceneObject> parentRef(parent), childRef(child);
  Frames(1);
  Take();

  // No frame runs between this call and the checks, so both handles must empty and all four
  // teardown calls must come inside it. The child is torn down fully before its parent, so a
  // parent's OnDestroy comes after those of its children.
  scene().DestroyImmediate(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_THAT(Take(), ElementsAre("child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                  "parent.OnDestroy"));
  Frames(1);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAnObjectDuringItsOwnUpdateIsSafe) {
  BootEmpty();
  Recorder& self = Add("self");
  // The component is destroyed while its own Update is on the stack. The copy in Note keeps this
  // lambda alive until it returns; the loop over components must then carry on with "other" and
  // give "self" no LateUpdate.
  self.onUpdate = [&] { scene().DestroyImmediate(self.sceneObject()); };
  Add("other");
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("self.Awake", "self.OnEnable", "other.Awake", "other.OnEnable",
                                  "self.Start", "other.Start", "self.Update", "self.OnDisable",
                                  "self.OnDestroy", "other.Update", "other.LateUpdate"));
}

TEST_F(LifecycleTest, SetActiveAndEnabledSwitchTheCallsOffAndOn) {
  BootEmpty();
  Recorder& rec = Add("r");
  eng::SceneObject& obj = rec.sceneObject();
  Frames(1);
  Take();

  // OnDisable comes at this call and the frame after it adds nothing. Switching back on gives
  // OnEnable but neither Awake nor Start again, so two frames leave just one Update and one
  // LateUpdate in the list.
  obj.SetActive(false);
  Frames(1);
  obj.SetActive(true);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"));

  // The component's own switch must act just like the object's above: one silent frame, then
  // OnEnable and the per-frame calls without a new Start.
  rec.SetEnabled(false);
  EXPECT_FALSE(rec.isActiveAndEnabled());
  Frames(1);
  rec.SetEnabled(true);
  // Enabling twice gives one OnEnable.
  rec.SetEnabled(true);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentsUnderAnInactiveParentWakeWhenItIsActivated) {
  BootEmpty();
  eng::SceneObject& parent = scene().CreateObject("parent");
  // Switched off before the child exists, so the child is inactive through its parent although its
  // own flag is on. AddComponent then holds back even Awake, and the component can be found only
  // by the search that includes inactive ones.
  parent.SetActive(false);
  eng::SceneObject& child = scene().CreateObject("child", &parent);
  child.AddComponent<Recorder>(calls, "child");
  EXPECT_FALSE(child.activeInHierarchy());
  Frames(1);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(scene().FindFirst<Recorder>(), nullptr);
  EXPECT_NE(scene().FindFirstIncludingInactive<Recorder>(), nullptr);

  parent.SetActive(true);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("child.Awake", "child.OnEnable", "child.Start", "child.Update",
                                  "child.LateUpdate"));
  EXPECT_NE(scene().FindFirst<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ErrorsInStartAndUpdateAreLoggedAndTheFrameGoesOn) {
  BootEmpty();
  Recorder& bad = Add("bad");
  Add("good");
  // Both hooks throw after Note has written the entry, so "bad.Start" and "bad.Update" still
  // appear below. An error ends only that one call: "good" keeps its turn and "bad" still gets its
  // LateUpdate.
  bad.onStart = [] { throw std::runtime_error("start exploded"); };
  bad.onUpdate = [] { throw std::runtime_error("update exploded"); };
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("bad.Awake", "bad.OnEnable", "good.Awake", "good.OnEnable",
                                  "bad.Start", "good.Start", "bad.Update", "good.Update",
                                  "bad.LateUpdate", "good.LateUpdate"));
  EXPECT_EQ(log->Count(eng::log::Level::Error, "start exploded"), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "update exploded"), 1);
  EXPECT_TRUE(log->Contains("'bad'"));
  // A failed Start counts as started: Update keeps running (and failing) every frame.
  Frames(1);
  // The log is not emptied between frames, so these are totals: one Update error from each of two
  // frames, and still just the one Start error from the first.
  EXPECT_EQ(log->Count("update exploded"), 2);
  EXPECT_EQ(log->Count("start exploded"), 1);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheWholeSceneAtTheEndOfTheFrame) {
  engine().scenes().Register("one", [&](eng::Scene& s) {
    s.CreateObject("old").AddComponent<Recorder>(calls, "old");
    s.CreateObject("keeper").AddComponent<Recorder>(calls, "keeper");
    // Marks the object to be carried over into the next scene; "old" has no such mark and goes
    // with its scene.
    s.DontDestroyOnLoad(*s.Find("keeper"));
  });
  engine().scenes().Register(
      "two", [&](eng::Scene& s) { s.CreateObject("new").AddComponent<Recorder>(calls, "new"); });
  engine().Boot("one");
  eng::Ref<eng::SceneObject> old = scene().Find("old");
  eng::Ref<eng::SceneObject> keeper = scene().Find("keeper");
  Frames(1);
  Take();

  // The load is asked for in the middle of the Update phase, yet the list below shows every
  // remaining call of the frame coming before "old.OnDisable". Load only notes the request; the
  // switch is made at the frame's end.
  scene().FindFirst<Recorder>()->onUpdate = [&] { engine().scenes().Load("two"); };
  Frames(1);
  EXPECT_EQ(engine().scenes().activeName(), "two");
  EXPECT_FALSE(old);
  ASSERT_TRUE(keeper);
  // The kept object must point at the scene that is now current, or code reaching the scene
  // through it would work on the wrong one.
  EXPECT_EQ(&keeper->scene(), &scene());
  EXPECT_EQ(scene().Find("keeper"), keeper.Get());
  EXPECT_EQ(scene().Find("old"), nullptr);
  // The rest of the frame ran in the old scene; the kept object is neither torn down nor
  // started again.
  EXPECT_THAT(Take(),
              ElementsAre("old.Update", "keeper.Update", "old.LateUpdate", "keeper.LateUpdate",
                          "old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"));
  // The kept object comes before the new ones in each phase. It has no Start here, while "new",
  // woken by the switch at the end of the last frame, starts now.
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("new.Start", "keeper.Update", "new.Update", "keeper.LateUpdate",
                                  "new.LateUpdate"));
}

TEST_F(LifecycleTest, LastLoadOfAFrameWinsAndUnknownNamesAreRefused) {
  for (const char* name : {"a", "b", "c"}) engine().scenes().Register(name, [](eng::Scene&) {});
  engine().Boot("a");
  // Three requests in one frame: "b" becomes pending, "nowhere" is refused with an error, and "c"
  // replaces "b". The active name stays "a" until the frame ends, and nothing is left pending
  // after that.
  engine().scenes().Load("b");
  engine().scenes().Load("nowhere");
  EXPECT_EQ(log->Count(eng::log::Level::Error, "nowhere"), 1);
  engine().scenes().Load("c");
  EXPECT_EQ(engine().scenes().activeName(), "a");
  Frames(1);
  EXPECT_EQ(engine().scenes().activeName(), "c");
  EXPECT_FALSE(engine().scenes().HasPending());
}

TEST_F(LifecycleTest, ReloadingTheSameSceneBuildsItAfresh) {
  int builds = 0;
  engine().scenes().Register("same", [&](eng::Scene& s) {
    ++builds;
    s.CreateObject("o");
  });
  engine().Boot("same");
  eng::Ref<eng::SceneObject> first = scene().Find("o");
  // Naming the active scene is not a no-op: the builder runs a second time, so builds goes from 1
  // to 2. The old "o" is gone and its namesake is a different object, which is why the count stays
  // 1.
  engine().scenes().Load("same");
  Frames(1);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(first);
  EXPECT_NE(scene().Find("o"), nullptr);
  EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
  struct Pauser : eng::Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  BootEmpty();
  auto& on = scene().CreateObject("on").AddComponent<Pauser>();
  auto& off = scene().CreateObject("off").AddComponent<Pauser>();
  // Its component is woken first and switched off afterwards, so it is the inactive object that
  // keeps the pause from it. The calls are delivered at once, without a frame.
  off.sceneObject().SetActive(false);
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(false);
  EXPECT_THAT(on.seen, ElementsAre(true, false));
  EXPECT_THAT(off.seen, IsEmpty());
}

}  // namespace

namespace {

// What activeInHierarchy answers, walked up the chain afresh.
bool ActiveUpTheChain(const eng::SceneObject& o) {
  // Starts at the object itself, so its own flag counts too, and ends after the root, whose parent
  // is null. One switched-off flag anywhere on the way makes the answer false.
  for (const eng::Transform* t = &o.transform(); t; t = t->parent())
    if (!t->sceneObject().activeSelf()) return false;
  return true;
}

// The flag is kept, not walked: it must follow every SetActive and every change of parent
// anywhere above, and a component's Update runs exactly while its object is active.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsFlagsAndParents) {
  BootEmpty();
  eng::SceneObject& a = scene().CreateObject("a");
  eng::SceneObject& b = scene().CreateObject("b", &a);
  eng::SceneObject& c = scene().CreateObject("c", &b);
  eng::SceneObject& d = scene().CreateObject("d");
  Recorder& onC = c.AddComponent<Recorder>(calls, "c");
  // The tree starts as a > b > c, with d as a second root. The steps build on each other, so their
  // order matters: when b moves under the switched-off d, c turns inactive with its own flag still
  // on, and "d on" brings both back.
  std::vector<eng::SceneObject*> all{&a, &b, &c, &d};
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"a off", [&] { a.SetActive(false); }},
      {"c off under a", [&] { c.SetActive(false); }},
      {"a on, c still off", [&] { a.SetActive(true); }},
      {"c on", [&] { c.SetActive(true); }},
      {"d off", [&] { d.SetActive(false); }},
      {"b moves under d", [&] { b.transform().SetParent(&d.transform()); }},
      {"d on", [&] { d.SetActive(true); }},
      {"b off", [&] { b.SetActive(false); }},
      {"c moves to the root", [&] { c.transform().SetParent(nullptr); }},
      {"c moves under b", [&] { c.transform().SetParent(&b.transform()); }},
      {"b on", [&] { b.SetActive(true); }},
  };
  Frames(1);
  for (const auto& [what, step] : steps) {
    step();
    for (eng::SceneObject* o : all)
      EXPECT_EQ(o->activeInHierarchy(), ActiveUpTheChain(*o)) << what << ": " << o->name;
    EXPECT_EQ(onC.isActiveAndEnabled(), ActiveUpTheChain(c)) << what;
    // Drops the OnEnable or OnDisable that the step itself caused, so that the search below sees
    // only the calls of the frame that follows.
    Take();
    Frames(1);
    bool updated = false;
    for (const std::string& call : Take()) updated = updated || call == "c.Update";
    EXPECT_EQ(updated, ActiveUpTheChain(c)) << what;
  }
}

}  // namespace

namespace {

// Overrides no per-frame call, so the engine can learn to skip it. Loud and HalfLoud derive from
// it to show that the skipping is not inherited.
struct Quiet : eng::Component {};
struct Loud : Quiet {
  int updates = 0, lateUpdates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};
// Has LateUpdate but no Update, so the two must be learned apart: finding no Update must not cost
// the class its LateUpdate.
struct HalfLoud : Quiet {
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }
};

// A class without a per-frame call of its own is passed by once the frame has found out;
// what it learns holds for that class only, not for classes made from it.
TEST_F(LifecycleTest, ClassesWithoutAnUpdateArePassedByAndTheirSubclassesAreNot) {
  BootEmpty();
  scene().CreateObject("quiet").AddComponent<Quiet>();
  // These frames must come before the subclasses are added: the engine has then already settled
  // that Quiet itself has nothing to call.
  Frames(2);
  auto& loud = scene().CreateObject("loud").AddComponent<Loud>();
  auto& half = scene().CreateObject("half").AddComponent<HalfLoud>();
  // Both objects are made between frames, so their first Update falls in the first of these three
  // frames and the counters reach exactly 3.
  Frames(3);
  EXPECT_EQ(loud.updates, 3);
  EXPECT_EQ(loud.lateUpdates, 3);
  EXPECT_EQ(half.lateUpdates, 3);
  // The same class on a new object: still called.
  auto& again = scene().CreateObject("again").AddComponent<HalfLoud>();
  Frames(1);
  EXPECT_EQ(again.lateUpdates, 1);
}

}  // namespace

namespace {

// Unlike Recorder it runs code during teardown, which lets a test change the scene while a tree is
// being destroyed.
struct OnDestroyHook : eng::Component {
  std::function<void()> hook;
  void OnDestroy() override {
    if (hook) hook();
  }
};

// A tree destroyed at once leaves its parent's other children in order, and one made
// under it while it is torn down lives on at the root, active, with its component awake.
TEST_F(LifecycleTest, DestroyingASubtreeKeepsTheRestAndWhatItsTeardownMade) {
  BootEmpty();
  eng::SceneObject& top = scene().CreateObject("top");
  eng::SceneObject& a = scene().CreateObject("a", &top);
  eng::SceneObject& b = scene().CreateObject("b", &top);
  eng::SceneObject& c = scene().CreateObject("c", &top);
  for (int i = 0; i < 3; ++i) scene().CreateObject("leaf", &a);
  eng::SceneObject* born = nullptr;
  // Runs while "a" is being torn down and asks for a new object under that same "a". The object
  // cannot stay under a parent that is going away, nor may it be destroyed along with it.
  scene().CreateObject("maker", &a).AddComponent<OnDestroyHook>().hook = [&] {
    born = &scene().CreateObject("born", &a);
    born->AddComponent<Recorder>(calls, "born");
  };
  Frames(1);
  Take();
  // Takes away a, its three leaves and the maker. The order of b and c is checked because removing
  // a child must close the gap without swapping the last one into it.
  scene().DestroyImmediate(a);
  EXPECT_EQ(top.transform().children(),
            (std::vector<eng::Transform*>{&b.transform(), &c.transform()}));
  ASSERT_NE(born, nullptr);
  EXPECT_TRUE(born->IsAlive());
  EXPECT_EQ(born->transform().parent(), nullptr);
  EXPECT_TRUE(born->activeInHierarchy());
  Frames(1);
  // The teardown calls are in this list too, as nothing was taken since the destroy. A single
  // Awake and no OnDisable show that "born" was neither woken twice nor switched off on its way to
  // the root.
  EXPECT_THAT(Take(), ElementsAre("born.Awake", "born.OnEnable", "born.Start", "born.Update",
                                  "born.LateUpdate"));
  EXPECT_EQ(scene().objectCount(), 4u);
}

}  // namespace
