// Comparable handlers and the callback list that starts with a handler doing nothing.
#include "engine/event/delegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/multicast.h"

namespace {

using ::testing::ElementsAre;
using Handler = eng::Delegate<void(int)>;

// Shared by the free functions and the listeners, so calls of both kinds land in one list in the
// order they ran.
std::vector<std::string> gCalls;

void FreeA(int v) { gCalls.push_back("A" + std::to_string(v)); }
void FreeB(int v) { gCalls.push_back("B" + std::to_string(v)); }

// Two methods of one signature let handlers differ by method alone, and the name tells objects
// apart: for x, On(7) logs "x7" and Other(7) logs "xother7".
struct Listener {
  std::string name;
  void On(int v) { gCalls.push_back(name + std::to_string(v)); }
  void Other(int v) { gCalls.push_back(name + "other" + std::to_string(v)); }
};

class DelegateTest : public ::testing::Test {
protected:
  // The list is global and outlives each test, so without this a test would see the calls of those
  // run before it in the same process.
  void SetUp() override { gCalls.clear(); }
};

TEST_F(DelegateTest, EqualWhenBoundToTheSameFunctionAndTarget) {
  Listener x{"x"}, y{"y"};
  struct Case {
    const char* what;
    Handler a, b;
    bool equal;
  };
  const Case cases[] = {
      {"same free function", Handler(&FreeA), Handler(&FreeA), true},
      {"other free function", Handler(&FreeA), Handler(&FreeB), false},
      {"same method and object", Handler::Bind<&Listener::On>(x), Handler::Bind<&Listener::On>(x),
       true},
      {"same method, other object", Handler::Bind<&Listener::On>(x),
       Handler::Bind<&Listener::On>(y), false},
      {"other method, same object", Handler::Bind<&Listener::On>(x),
       Handler::Bind<&Listener::Other>(x), false},
      {"two empty handlers", Handler(), Handler(nullptr), true},
      {"empty and bound", Handler(), Handler(&FreeA), false},
      {"same combination", Handler(&FreeA) + Handler(&FreeB), Handler(&FreeA) + Handler(&FreeB),
       true},
      {"combination in other order", Handler(&FreeA) + Handler(&FreeB),
       Handler(&FreeB) + Handler(&FreeA), false},
      {"combination and its first part", Handler(&FreeA) + Handler(&FreeB), Handler(&FreeA), false},
  };
  for (const Case& c : cases) {
    // Compared both ways round, since equality must not depend on which side holds the empty or
    // the combined handler.
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
  }
}

TEST_F(DelegateTest, CopiesOfALambdaAreEqualToEachOtherOnly) {
  int hits = 0;
  Handler lambda([&hits](int v) { hits += v; });
  Handler copy = lambda;
  // The same text as the first lambda, but a callable of its own: equality follows from copying a
  // handler, not from what the code does.
  Handler twin([&hits](int v) { hits += v; });
  EXPECT_TRUE(copy == lambda);
  EXPECT_FALSE(twin == lambda);
  // The copy calls the same callable, which stays alive with it.
  Handler moved;
  {
    Handler temp([&hits](int v) { hits += 10 * v; });
    moved = temp;
  }
  copy(2);
  moved(1);
  // 2 from the copy and 10 * 1 from the moved handler, whose source is already gone.
  EXPECT_EQ(hits, 12);
}

TEST_F(DelegateTest, CombinedHandlersRunInTheOrderCombined) {
  Listener x{"x"};
  Handler h = Handler(&FreeB);
  h += Handler::Bind<&Listener::On>(x);
  h += Handler();  // adding nothing changes nothing
  h += Handler(&FreeA) + Handler(&FreeB);
  // A combination adds its parts one by one and repeats are kept: FreeB, x, FreeA, FreeB.
  EXPECT_EQ(h.size(), 4u);
  h(7);
  EXPECT_THAT(gCalls, ElementsAre("B7", "x7", "A7", "B7"));

  eng::Delegate<int()> counting = eng::Delegate<int()>([] { return 1; });
  counting += eng::Delegate<int()>([] { return 2; });
  EXPECT_EQ(counting(), 2);  // the last one's result
}

TEST_F(DelegateTest, EmptyHandlerDoesNothingWhenCalled) {
  Handler empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.size(), 0u);
  empty(1);
  EXPECT_TRUE(gCalls.empty());
  // With a result to give there is nothing sensible to return.
  EXPECT_THROW(eng::Delegate<int()>()(), std::bad_function_call);
}

TEST_F(DelegateTest, MulticastStartsWithOneHandlerThatDoesNothing) {
  eng::Multicast<int> onHit;
  // The handler that does nothing is counted, so a size of 1 means that nobody listens.
  EXPECT_EQ(onHit.size(), 1u);
  onHit(3);  // raising with no listener needs no test
  EXPECT_TRUE(gCalls.empty());

  Listener x{"x"};
  onHit += Handler(&FreeA);
  onHit += Handler::Bind<&Listener::On>(x);
  onHit += Handler(&FreeA);
  onHit(1);
  EXPECT_THAT(gCalls, ElementsAre("A1", "x1", "A1"));

  // Removal takes the last equal handler.
  gCalls.clear();
  // The list holds the empty handler, A, x, A. Taking the last A leaves A before x; taking the
  // first would give x2, A2 below.
  onHit -= Handler(&FreeA);
  onHit -= Handler(&FreeB);  // not there: nothing happens
  onHit(2);
  EXPECT_THAT(gCalls, ElementsAre("A2", "x2"));
  EXPECT_EQ(onHit.size(), 3u);
}

TEST_F(DelegateTest, MulticastChangesDuringARaiseCountFromTheNextOne) {
  eng::Multicast<int> ev;
  Handler late(&FreeB);
  // Adds to the list while that list is being raised, and does so on every raise. The first raise
  // must not reach the new FreeB.
  ev += Handler([&](int) { ev += late; });
  ev += Handler(&FreeA);
  ev(1);
  EXPECT_THAT(gCalls, ElementsAre("A1"));
  gCalls.clear();
  ev -= Handler(&FreeA);
  ev(2);
  // The second raise calls the FreeB added by the first and adds another, which has to wait in
  // turn, so B2 appears once.
  EXPECT_THAT(gCalls, ElementsAre("B2"));
}

}  // namespace
