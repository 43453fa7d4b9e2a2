#pragma once
// Steps that run once per frame until they say they are done: the ground under timed
// tasks. A step added at any point of a frame (its first turn ran inside the call that
// added it) gets its next turn in the next frame's pass, never in the same frame's.
#include <functional>
#include <vector>

namespace eng {

class Scheduler {
public:
  // The step returns true to be called again next frame.
  using Step = std::function<bool()>;
  void Add(Step step) { steps_.push_back(std::move(step)); }
  // Marks the start of a frame: the steps there now are the ones this frame's pass runs.
  void BeginFrame() { due_ = steps_.size(); }
  // An error thrown by a step is logged and ends that step only.
  void RunFrame();
  size_t size() const { return steps_.size(); }
  void Clear() {
    steps_.clear();
    due_ = 0;
  }

private:
  std::vector<Step> steps_;
  // Steps from before this frame began, at the front of steps_, not yet run this frame.
  size_t due_ = 0;
};

}  // namespace eng
