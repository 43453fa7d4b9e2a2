#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/log/safe_call.h"

namespace eng {

void Scheduler::RunFrame() {
  // Steps added since the frame began already had their turn this frame.
  size_t n = std::min(due_, steps_.size());
  due_ = 0;
  size_t keep = 0;
  for (size_t i = 0; i < n; ++i) {
    bool again = false;
    // Move out first: a step may add steps, which can reallocate the list.
    Step step = std::move(steps_[i]);
    SafeCall("Scheduler", [&] { again = step(); });
    if (again) steps_[keep++] = std::move(step);
  }
  // Steps added this frame sit after n; slide them down behind the survivors. Never onto
  // themselves: a std::function moved into itself is left empty by libc++ (the web build).
  size_t total = steps_.size();
  for (size_t i = n; i < total; ++i, ++keep)
    if (keep != i) steps_[keep] = std::move(steps_[i]);
  steps_.resize(keep);
}

}  // namespace eng
