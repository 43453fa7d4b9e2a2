#pragma once
// A browser sends mouse events of its own after a touch when the page does not stop them (a
// tap becomes mousedown, mouseup, click), and SDL passes them on unmarked. The browser build
// tells them by time: a mouse press while a finger is down, or soon after a touch event, is
// that touch's, so one finger stays one pointer.
#include <cstdint>
#include <optional>

namespace eng {

// Longer than the browsers' delay between a tap's end and its mouse events.
inline constexpr uint32_t TouchMouseQuietMs = 1000;

// Times in milliseconds of one clock that may wrap (SDL's ticks).
bool MouseFollowsTouch(uint32_t pressMs, std::optional<uint32_t> lastTouchMs, bool fingerDown);

}  // namespace eng
