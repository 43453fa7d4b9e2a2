#pragma once
// Fire-and-forget timed tasks on the real clock: delayed calls, progress tasks that report
// a fraction for a span of time, and periodic loops. A task tied to an owner stops calling
// back once the owner is destroyed. The first step of every task runs inside the call.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/object.h"

class MTask {
public:
  using Action = std::function<void()>;
  using Progress = std::function<void(float)>;
  using PeriodDone = std::function<bool()>;
  using Final = std::function<void(bool)>;

  static void Run(eng::ObjectRef owner, float delayTime, Action action);
  static void Run(float delayTime, Action action);
  static void Run(eng::ObjectRef owner, float delayTime, float elapsedTime, Progress action,
                  Action onComplete);
  static void Run(float delayTime, float elapsedTime, Progress action, Action onComplete);
  // onFinalAction is accepted and never called.
  static void Loop(eng::ObjectRef owner, float periodTime, int32_t periodCount,
                   PeriodDone onPerionDoneAction, Progress actionDuringLoop, Final onFinalAction);
};

// A deferred list of commands. RunList runs what was collected before it began.
class Cmd {
public:
  void Add(std::function<void()> cmd) { list_.push_back(std::move(cmd)); }
  // An error in one command ends the batch and drops its remaining commands.
  void RunList();
  size_t size() const { return list_.size(); }

private:
  std::vector<std::function<void()>> list_;
};
