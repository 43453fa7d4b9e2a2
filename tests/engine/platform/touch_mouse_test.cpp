// The browser's mouse events that follow a touch are not a second finger.
#include "engine/platform/touch_mouse.h"

#include <gtest/gtest.h>

TEST(TouchMouse, PressesDuringAndSoonAfterATouchAreTheTouchs) {
  struct Case {
    uint32_t press;
    std::optional<uint32_t> lastTouch;
    bool fingerDown;
    bool fromTouch;
  };
  const uint32_t q = eng::TouchMouseQuietMs;
  const Case cases[] = {
      {5000, std::nullopt, false, false},  // a mouse on a page never touched
      {5000, 4990, true, true},            // a finger is down
      {5000, 1000, true, true},            // held for long: still that finger's
      {5000, 4700, false, true},           // the tap's own mousedown, just after its end
      {5000, 5000 - q + 1, false, true},
      {5000, 5000 - q, false, false},  // a real click later on
      {5000, 100, false, false},
      {0x10, 0xFFFFFF00u, false, true},  // the clock wrapped between the two
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::MouseFollowsTouch(c.press, c.lastTouch, c.fingerDown), c.fromTouch)
        << c.press << " after " << (c.lastTouch ? *c.lastTouch : 0u);
}
