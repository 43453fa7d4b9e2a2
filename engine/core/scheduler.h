#pragma once
// Steps that run once per frame until they say they are done: the ground under timed
// tasks. A step added during the pass gets its first turn in the next frame.
#include <functional>
#include <vector>

namespace eng {

class Scheduler {
public:
  // The step returns true to be called again next frame.
  using Step = std::function<bool()>;
  void Add(Step step) { steps_.push_back(std::move(step)); }
  // An error thrown by a step is logged and ends that step only.
  void RunFrame();
  size_t size() const { return steps_.size(); }
  void Clear() { steps_.clear(); }

private:
  std::vector<Step> steps_;
};

}  // namespace eng
