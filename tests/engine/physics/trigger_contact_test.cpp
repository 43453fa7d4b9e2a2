/*
 * Checks who hears of a trigger contact and how often. Ball places a sphere with an optional
 * recorder, PhysicsWorld compares colliders as frames run, and each recorder lists the tags of the
 * others it met. Tests then move, disable or destroy one side between frames to see whether a new
 * start is reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// Records every contact its object receives: "<other's tag>".
struct Recorder : Component {
  // Must be set before the first contact, as the handler writes through it unchecked; Ball does so
  // before any frame runs.
  std::vector<std::string>* out = nullptr;
  void OnTriggerEnter(Collider& other) override { out->push_back(other.tag()); }
};

struct Thrower : Component {
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

class TriggerTest : public EngineTest {
protected:
  TriggerTest() {
    world_ = &engine().AddSystem<PhysicsWorld>();
    BootEmpty();
  }
  PhysicsWorld& physics() { return *world_; }

  // Without a list the ball gets no recorder, so it takes part in contacts but notes none.
  SceneObject& Ball(const std::string& name, const std::string& tag, float z, bool trigger,
                    std::vector<std::string>* contacts) {
    SceneObject& o = scene().CreateObject(name);
    o.tag = tag;
    o.transform().localPosition = {0, 0, z};
    o.AddComponent<SphereCollider>().isTrigger = trigger;
    if (contacts) o.AddComponent<Recorder>().out = contacts;
    return o;
  }

private:
  PhysicsWorld* world_ = nullptr;
};

TEST_F(TriggerTest, BothSidesGetOneEnterPerOverlapStart) {
  std::vector<std::string> player, coin;
  SceneObject& p = Ball("player", "Player", 0, true, &player);
  Ball("coin", "Coin", 0.5f, false, &coin);
  Frames(5);
  EXPECT_EQ(player, std::vector<std::string>{"Coin"});
  EXPECT_EQ(coin, std::vector<std::string>{"Player"});

  // Apart, then together again: a second start.
  p.transform().localPosition.z = 10;
  // The gap has to be seen by a step: moving out and back with no frame between would not count as
  // a new start.
  Frames(2);
  p.transform().localPosition.z = 0.2f;
  Frames(3);
  EXPECT_EQ(player.size(), 2u);
  EXPECT_EQ(coin.size(), 2u);
}

TEST_F(TriggerTest, PairsWithoutTriggerAndDistantPairsAreIgnored) {
  std::vector<std::string> a, b, c;
  Ball("a", "A", 0, false, &a);
  Ball("b", "B", 0.5f, false, &b);  // touches a, neither is a trigger
  Ball("c", "C", 5, true, &c);      // a trigger far from both
  Frames(3);
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(b.empty());
  EXPECT_TRUE(c.empty());
}

TEST_F(TriggerTest, DisabledColliderReentersWhenEnabledAgain) {
  std::vector<std::string> player;
  Ball("player", "Player", 0, true, &player);
  SceneObject& coin = Ball("coin", "Coin", 0, false, nullptr);
  Frames(2);
  // Switching off ends the overlap, so the same coin in the same place is reported again: 1 + 1 =
  // 2.
  coin.SetActive(false);
  Frames(2);
  coin.SetActive(true);
  Frames(2);
  EXPECT_EQ(player.size(), 2u);
}

TEST_F(TriggerTest, DestroyedColliderIsForgotten) {
  std::vector<std::string> player;
  Ball("player", "Player", 0, true, &player);
  SceneObject& coin = Ball("coin", "Coin", 0, false, nullptr);
  Frames(2);
  scene().Destroy(coin);
  Frames(2);
  // No pair may be left over from the destroyed coin; the new one in its place must count as a
  // fresh start.
  EXPECT_EQ(physics().touchingCount(), 0u);
  Ball("coin2", "Coin", 0, false, nullptr);
  Frames(2);
  EXPECT_EQ(player.size(), 2u);
}

TEST_F(TriggerTest, ErrorInHandlerIsLoggedAndOtherHandlersStillRun) {
  std::vector<std::string> player, coin;
  SceneObject& p = Ball("player", "Player", 0, true, nullptr);
  // Added before the recorder on the same object, so the error comes ahead of a handler that must
  // still run, as must the coin's.
  p.AddComponent<Thrower>();
  p.AddComponent<Recorder>().out = &player;
  Ball("coin", "Coin", 0, false, &coin);
  Frames(2);
  EXPECT_EQ(log->Count(log::Level::Error, "boom"), 1);
  EXPECT_EQ(player.size(), 1u);
  EXPECT_EQ(coin.size(), 1u);
}

TEST_F(TriggerTest, HandlerDestroyingTheOtherSideIsSafe) {
  struct Eater : Component {
    // Destroys the other side at once, while the contact is still being handed out.
    void OnTriggerEnter(Collider& other) override { scene().DestroyImmediate(other.sceneObject()); }
  };
  std::vector<std::string> coin;
  SceneObject& p = Ball("player", "Player", 0, true, nullptr);
  p.AddComponent<Eater>();
  Ball("coin", "Coin", 0, false, &coin);
  Frames(3);
  // The coin died before its own turn came: it hears nothing, and nothing crashes.
  EXPECT_TRUE(coin.empty());
  EXPECT_EQ(scene().Find("coin"), nullptr);
}

}  // namespace
