#include "engine/platform/touch_mouse.h"

namespace eng {

bool MouseFollowsTouch(uint32_t pressMs, std::optional<uint32_t> lastTouchMs, bool fingerDown) {
  if (fingerDown) return true;
  // Unsigned difference: right across the clock's wrap.
  return lastTouchMs && uint32_t(pressMs - *lastTouchMs) < TouchMouseQuietMs;
}

}  // namespace eng
