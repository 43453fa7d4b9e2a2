// One channel of the bus: subscriptions tied to owners, fires over a snapshot.
#include "src/core/event/m_event_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Handler = MEventHandler<int>::Handler;

std::vector<std::string> gCalls;

struct Listener {
  std::string name;
  void On(int v) { gCalls.push_back(name + std::to_string(v)); }
};

class EventHandlerTest : public EngineTest {
protected:
  void SetUp() override {
    gCalls.clear();
    BootEmpty();
  }
  eng::ObjectRef Owner(const std::string& name = "owner") {
    return eng::ObjectRef(&scene().CreateObject(name));
  }
  void Kill(const eng::ObjectRef& owner) {
    scene().DestroyImmediate(*static_cast<eng::SceneObject*>(owner.Get()));
  }
  static Handler Of(Listener& l) { return Handler::Bind<&Listener::On>(l); }

  MEventHandler<int> channel{"test"};
  Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(EventHandlerTest, SubscriptionsAreCalledInOrderAndDuplicatesKeptOnce) {
  eng::ObjectRef o1 = Owner(), o2 = Owner();
  channel.AddListener(o1, Of(a));
  channel.AddListener(o1, Of(b));
  channel.AddListener(o1, Of(a));  // same owner and handler: nothing added
  channel.AddListener(o2, Of(a));  // other owner: a second entry
  EXPECT_EQ(channel.size(), 3u);
  channel.FireEvent(1);
  EXPECT_THAT(gCalls, ElementsAre("a1", "b1", "a1"));
}

// No fire pays for the purge: the dead are passed by, and dropped by the next change.
TEST_F(EventHandlerTest, DeadOwnersAreNotCalledAndGoWithTheNextSubscription) {
  struct Case {
    const char* what;
    bool emptyOwner;
  };
  for (const Case& k : {Case{"empty owner from the start", true},
                        Case{"owner destroyed after subscribing", false}}) {
    MEventHandler<int> ch;
    gCalls.clear();
    eng::ObjectRef live = Owner();
    eng::ObjectRef dead = k.emptyOwner ? eng::ObjectRef() : Owner();
    ch.AddListener(live, Of(a));
    ch.AddListener(dead, Of(b));
    ch.AddListener(live, Of(c));
    if (!k.emptyOwner) Kill(dead);
    ch.FireEvent(2);
    EXPECT_THAT(gCalls, ElementsAre("a2", "c2")) << k.what;
    // Kept until the subscriptions change: an empty owner went with c's subscription.
    EXPECT_EQ(ch.size(), k.emptyOwner ? 2u : 3u) << k.what;
    ch.AddListener(live, Of(b));
    EXPECT_EQ(ch.size(), 3u) << k.what;
    gCalls.clear();
    ch.FireEvent(3);
    EXPECT_THAT(gCalls, ElementsAre("a3", "c3", "b3")) << k.what;
    // A cancellation purges too.
    eng::ObjectRef other = Owner();
    ch.AddListener(other, Of(a));
    Kill(other);
    ch.RemoveListener(live, Of(b));
    EXPECT_EQ(ch.size(), 2u) << k.what;
  }
}

TEST_F(EventHandlerTest, RemoveListenerCancelsAndANewSubscriptionRunsOnce) {
  eng::ObjectRef o = Owner(), other = Owner();
  channel.AddListener(o, Of(a));
  channel.AddListener(o, Of(b));
  channel.AddListener(other, Of(a));
  channel.RemoveListener(o, Of(a));
  channel.FireEvent(1);
  EXPECT_THAT(gCalls, ElementsAre("b1", "a1"));

  gCalls.clear();
  channel.RemoveListener(o);
  channel.AddListener(o, Of(a));
  channel.FireEvent(2);
  EXPECT_THAT(gCalls, ElementsAre("a2", "a2"));
  EXPECT_EQ(channel.size(), 2u);
}

TEST_F(EventHandlerTest, SubscriptionMadeDuringAFireJoinsFromTheNextFire) {
  eng::ObjectRef o = Owner();
  Handler subscriber([&](int v) {
    gCalls.push_back("sub" + std::to_string(v));
    channel.AddListener(o, Of(b));
  });
  channel.AddListener(o, subscriber);
  channel.AddListener(o, Of(a));
  channel.FireEvent(1);
  EXPECT_THAT(gCalls, ElementsAre("sub1", "a1"));
  gCalls.clear();
  channel.FireEvent(2);
  EXPECT_THAT(gCalls, ElementsAre("sub2", "a2", "b2"));
}

TEST_F(EventHandlerTest, ChangesToLaterEntriesDuringAFire) {
  eng::ObjectRef o1 = Owner(), o2 = Owner(), o3 = Owner();
  // Cancelled during the fire: still called by this fire. Destroyed: skipped at its turn.
  channel.AddListener(o1, Handler([&](int v) {
                        gCalls.push_back("first" + std::to_string(v));
                        channel.RemoveListener(o2);
                        if (o3) Kill(o3);
                      }));
  channel.AddListener(o2, Of(b));
  channel.AddListener(o3, Of(c));
  channel.FireEvent(1);
  EXPECT_THAT(gCalls, ElementsAre("first1", "b1"));
  gCalls.clear();
  channel.FireEvent(2);
  EXPECT_THAT(gCalls, ElementsAre("first2"));
  channel.RemoveListener(o2);  // a change: the cancelled and the destroyed go
  EXPECT_EQ(channel.size(), 1u);
}

TEST_F(EventHandlerTest, HandlerErrorEndsTheFireAndReachesTheCaller) {
  eng::ObjectRef o = Owner(), deadBefore = Owner(), deadAfter = Owner();
  bool fail = true;
  channel.AddListener(deadBefore, Of(c));
  channel.AddListener(o, Of(a));
  channel.AddListener(o, Handler([&](int) {
                        if (fail) throw std::runtime_error("handler broke");
                      }));
  channel.AddListener(deadAfter, Of(c));
  channel.AddListener(o, Of(b));
  Kill(deadBefore);
  Kill(deadAfter);
  EXPECT_THROW(channel.FireEvent(1), std::runtime_error);
  EXPECT_THAT(gCalls, ElementsAre("a1"));
  // The list is left whole; the next change drops the dead on both sides of the failure.
  EXPECT_EQ(channel.size(), 5u);
  channel.AddListener(o, Of(a));  // already there
  ASSERT_EQ(channel.size(), 3u);
  for (const auto& e : channel.subscriptions()) EXPECT_EQ(e.owner, o);
  fail = false;
  gCalls.clear();
  channel.FireEvent(2);
  EXPECT_THAT(gCalls, ElementsAre("a2", "b2"));
}

TEST_F(EventHandlerTest, NestedFireRunsToItsEndBeforeTheOuterGoesOn) {
  eng::ObjectRef o = Owner();
  channel.AddListener(o, Handler([&](int v) {
                        gCalls.push_back("outer" + std::to_string(v));
                        if (v == 1) channel.FireEvent(2);
                      }));
  channel.AddListener(o, Of(a));
  channel.FireEvent(1);
  EXPECT_THAT(gCalls, ElementsAre("outer1", "outer2", "a2", "a1"));
}

TEST_F(EventHandlerTest, NestedFireSeesTheListAsItIsWhenItBegins) {
  eng::ObjectRef o1 = Owner(), o2 = Owner(), o3 = Owner();
  channel.AddListener(o1, Handler([&](int v) {
                        gCalls.push_back("outer" + std::to_string(v));
                        if (v != 1) return;
                        // Cancelled and subscribed before the inner fire begins: the inner fire
                        // skips b and calls c; the outer one calls b and not c.
                        channel.RemoveListener(o2);
                        channel.AddListener(o3, Of(c));
                        channel.FireEvent(2);
                      }));
  channel.AddListener(o2, Of(b));
  channel.FireEvent(1);
  EXPECT_THAT(gCalls, ElementsAre("outer1", "outer2", "c2", "b1"));
  gCalls.clear();
  channel.FireEvent(3);
  EXPECT_THAT(gCalls, ElementsAre("outer3", "c3"));
  // Cancelled during the first fire, o2's entry goes with the next change.
  channel.AddListener(o1, Of(a));
  EXPECT_EQ(channel.size(), 3u);
}

TEST_F(EventHandlerTest, ErrorInANestedFireLeavesTheListWhole) {
  eng::ObjectRef live = Owner(), dead = Owner();
  channel.AddListener(dead, Of(a));
  channel.AddListener(live, Handler([&](int v) {
                        if (v == 1) channel.FireEvent(2);
                        if (v == 2) throw std::runtime_error("inner broke");
                      }));
  channel.AddListener(live, Of(b));
  Kill(dead);
  EXPECT_THROW(channel.FireEvent(1), std::runtime_error);
  EXPECT_THAT(gCalls, IsEmpty());
  // Nothing was lost: the next change drops the dead entry and keeps the rest, in order.
  channel.AddListener(live, Of(c));
  ASSERT_EQ(channel.size(), 3u);
  channel.RemoveListener(live, channel.subscriptions()[0].action);
  channel.FireEvent(3);
  EXPECT_THAT(gCalls, ElementsAre("b3", "c3"));
}

TEST_F(EventHandlerTest, FiringWithNoSubscriptionDoesNothing) {
  channel.FireEvent(1);
  EXPECT_THAT(gCalls, IsEmpty());
  EXPECT_EQ(channel.size(), 0u);
}

}  // namespace
