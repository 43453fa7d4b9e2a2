/*
 * Tracks a flush with two flags: Request starts or queues one, and Finished starts the queued one.
 */
#include "engine/platform/coalesced_flush.h"

#include <utility>

namespace eng {

CoalescedFlush::CoalescedFlush(std::function<void()> start) : start_(std::move(start)) {}

void CoalescedFlush::Enable() { enabled_ = true; }

void CoalescedFlush::Request() {
  if (!enabled_) return;
  if (running_) {
    pending_ = true;
    return;
  }
  // Set before the call so that a start_ which calls Finished at once is not ignored.
  running_ = true;
  start_();
}

void CoalescedFlush::Finished() {
  if (!running_) return;
  running_ = false;
  if (!pending_) return;
  pending_ = false;
  Request();
}

}  // namespace eng
