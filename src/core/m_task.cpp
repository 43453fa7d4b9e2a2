/*
 * Runs delayed calls, timed progress and periodic loops as step functions on the engine's
 * scheduler. Each MTask entry packs its arguments into a step, which Start runs at once and
 * schedules only while it returns true. Timing uses the real clock, so tasks ignore the time
 * scale. Owners are tested again right before their callbacks, so a callback whose owner is gone
 * is skipped. Cmd::RunList is separate and drains a queue of commands.
 */
#include "src/core/m_task.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/json/float_chars.h"
#include "engine/log/log.h"
#include "engine/log/safe_call.h"
#include "src/core/g.h"

namespace {

double Now() { return G::time(); }
float Delta() { return G::deltaTime(); }

// Shortest text that reads back as the same float ("0.2").
std::string Decimal(float v) {
  char buf[32];
  auto r = eng::ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Runs the first step inside the call, then once per frame while it asks for more.
void Start(std::function<bool()> step) {
  // Stays false if the first step throws, so a failed step is not scheduled. A delay of 0 finishes
  // before Start returns.
  bool again = false;
  eng::SafeCall("Scheduler", [&] { again = step(); });
  if (again) eng::Engine::Current().scheduler().Add(std::move(step));
}

// hasOwner separates a task made without an owner from one whose owner has died: both refs are
// empty, but only the first may still run its action.
void DelayedCall(bool hasOwner, eng::ObjectRef owner, float delayTime, MTask::Action action) {
  double dtm = Now() + delayTime;
  Start([=]() -> bool {
    if (dtm > Now()) return true;
    if (hasOwner) {
      if (owner && action) eng::SafeCall("MTaskRun", action);
    } else if (action) {
      // A task with no owner names its delay in the line.
      eng::SafeCallLine(
          [&](std::string_view error) {
            return "MTaskRun> " + std::string(error) + " tm: " + Decimal(delayTime);
          },
          action);
    }
    return false;
  });
}

// Held through a shared_ptr, because the step lambda's own captures are const and these values
// change between frames.
struct ProgressState {
  bool hasOwner;
  eng::ObjectRef owner;
  float elapsedTime;
  MTask::Progress action;
  MTask::Action onComplete;
  double dtm = 0;
  double etm = 0;
  double currValue = 0;
  bool delaying = true;
};

void ProgressTask(bool hasOwner, eng::ObjectRef owner, float delayTime, float elapsedTime,
                  MTask::Progress action, MTask::Action onComplete) {
  auto s = std::make_shared<ProgressState>(ProgressState{hasOwner, std::move(owner), elapsedTime,
                                                         std::move(action), std::move(onComplete)});
  s->dtm = Now() + delayTime;
  Start([s]() -> bool {
    if (s->delaying) {
      if (s->dtm > Now()) return true;
      s->delaying = false;
      // The span starts when the delay is seen to be over, not at dtm, so a late frame doesn't
      // shorten it.
      s->etm = Now() + s->elapsedTime;
      s->currValue = 0;
      // A span of exactly 0 reports 1.0 every frame for one second.
      if (s->elapsedTime == 0.0f) {
        s->elapsedTime = 1;
        s->currValue = 1;
        s->etm = Now() + 1;
      }
    }
    bool ownerOk = !s->hasOwner || bool(s->owner);
    if (s->etm > Now()) {
      if (ownerOk && s->action) {
        // With a span of 2 s and steady frames of 0.5 s the action gets 0, 0.25, 0.5 and 0.75,
        // then onComplete runs. The action need not see 1.0, so final state belongs in onComplete.
        float f = std::clamp(float(s->currValue / s->elapsedTime), 0.0f, 1.0f);
        // A failed action ends the task here, without onComplete.
        if (!eng::SafeCall("MTaskRun", [&] { s->action(f); })) return false;
      }
      s->currValue += Delta();
      return true;
    }
    if (ownerOk && s->onComplete) eng::SafeCall("MTaskRun", s->onComplete);
    return false;
  });
}

struct LoopState {
  eng::ObjectRef owner;
  float periodTime;
  int32_t periodCount;
  MTask::PeriodDone onPeriodDone;
  MTask::Progress during;
  double etm = 0;
  double currValue = 0;
  bool continueLoopResult = true;
  bool testing = true;
};

}  // namespace

void MTask::Run(eng::ObjectRef owner, float delayTime, Action action) {
  DelayedCall(true, std::move(owner), delayTime, std::move(action));
}

void MTask::Run(float delayTime, Action action) {
  DelayedCall(false, {}, delayTime, std::move(action));
}

void MTask::Run(eng::ObjectRef owner, float delayTime, float elapsedTime, Progress action,
                Action onComplete) {
  ProgressTask(true, std::move(owner), delayTime, elapsedTime, std::move(action),
               std::move(onComplete));
}

void MTask::Run(float delayTime, float elapsedTime, Progress action, Action onComplete) {
  ProgressTask(false, {}, delayTime, elapsedTime, std::move(action), std::move(onComplete));
}

void MTask::Loop(eng::ObjectRef owner, float periodTime, int32_t periodCount,
                 PeriodDone onPerionDoneAction, Progress actionDuringLoop, Final) {
  if (periodTime == 0) {
    eng::log::Warn("MTaskRun.Loop> elapsedTime == 0");
    return;
  }
  if (periodCount == 0) {
    eng::log::Warn("MTaskRun.Loop> periodCount == 0");
    return;
  }
  auto s = std::make_shared<LoopState>(LoopState{std::move(owner), periodTime, periodCount,
                                                 std::move(onPerionDoneAction),
                                                 std::move(actionDuringLoop)});
  s->etm = Now() + periodTime;
  Start([s]() -> bool {
    if (s->testing) {
      bool pass = false;
      if (s->owner) {
        // Read before the decrement so the last period still passes: a count of 3 gives three
        // periods, and the fourth test reads 0 and ends the loop.
        int32_t taken = s->periodCount;
        // A negative count loops for ever; it never has to reach 0.
        if (s->periodCount > 0) --s->periodCount;
        pass = taken != 0;
      }
      if (!pass || !s->continueLoopResult) return false;
      s->testing = false;
    }
    if (s->etm > Now() && s->continueLoopResult) {
      if (s->owner && s->during) {
        float f = std::clamp(float(s->currValue / s->periodTime), 0.0f, 1.0f);
        if (!eng::SafeCall("MTaskRun.Loop", [&] { s->during(f); })) return false;
      }
      s->currValue += Delta();
      return true;
    }
    // A dead owner's callback may point into freed memory: the period test would end the
    // loop next frame anyway, so end it now without the call.
    if (!s->owner) return false;
    // The next period is timed from now, with no catching up: with a period of 1 s, one that ends
    // at 1.2 is followed by one due at 2.2.
    s->etm = Now() + s->periodTime;
    s->currValue = 0;
    s->testing = true;
    // Not caught here: its error ends the loop at the scheduler.
    if (s->onPeriodDone) s->continueLoopResult = s->onPeriodDone();
    // Returns true even when the callback asked to stop; the test at the next step sees
    // continueLoopResult and ends the loop.
    return true;
  });
}

void Cmd::RunList() {
  std::vector<std::function<void()>> batch;
  // Swapping first means a command that adds to list_ doesn't disturb the iteration; what it adds
  // waits for the next RunList.
  batch.swap(list_);
  for (auto& c : batch) c();
}
