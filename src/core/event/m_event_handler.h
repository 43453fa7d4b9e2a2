#pragma once
// One typed channel of the bus. Every subscription is tied to an owner; a subscription whose
// owner is gone is dropped the next time the channel fires. Nothing here catches errors: a
// handler's error ends the fire and reaches the code that fired.
//
// A fire behaves as if it dropped the dead entries, then walked a snapshot of the list,
// testing each owner again at its turn: subscriptions made during the fire wait for the next
// one, and a subscription cancelled during the fire is still called by it. Copying the list
// on every fire is what that costs naively; instead each entry records the fire serials at
// which it was added and cancelled, and the list keeps its entries in place while handlers
// run (additions wait in a side list, cancellations are applied when the outermost fire ends).
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/event/delegate.h"
#include "engine/log/log.h"
#include "engine/object/object.h"

namespace bus_detail {
// Set by --log-events: each fire writes "Bus> <channel>".
inline bool logFires = false;
}  // namespace bus_detail

template <class T>
struct SubsriberInfo {
  eng::ObjectRef carryOject;
  eng::Delegate<void(T)> action;

  // Fire serials: added after fire `addedAt` began; cancelled (0: not) during fire
  // `cancelledAt`, with its owner cleared once that fire is over.
  uint64_t addedAt = 0;
  uint64_t cancelledAt = 0;
};

template <class T>
class MEventHandler {
public:
  using Handler = eng::Delegate<void(T)>;

  explicit MEventHandler(std::string channelName = {}) : name_(std::move(channelName)) {}

  void AddListener(eng::ObjectRef owner, Handler handler) {
    auto same = [&](const SubsriberInfo<T>& e) {
      return OwnerOf(e) == owner && e.action == handler;
    };
    if (std::any_of(actList.begin(), actList.end(), same) ||
        std::any_of(added_.begin(), added_.end(), same))
      return;
    SubsriberInfo<T> e{std::move(owner), std::move(handler), serial_, 0};
    // While a fire runs the list keeps its shape: the new entry waits beside it.
    if (depth_ > 0)
      added_.push_back(std::move(e));
    else
      actList.push_back(std::move(e));
  }

  void RemoveListener(const eng::ObjectRef& owner, const Handler& handler) {
    Cancel([&](const SubsriberInfo<T>& e) { return OwnerOf(e) == owner && e.action == handler; });
  }

  void RemoveListener(const eng::ObjectRef& owner) {
    Cancel([&](const SubsriberInfo<T>& e) { return OwnerOf(e) == owner; });
  }

  void FireEvent(T data) {
    if (bus_detail::logFires) eng::log::Info("Bus> " + name_);
    const uint64_t fire = ++serial_;
    FireScope scope(*this);
    if (depth_ > 1) {
      // A nested fire skips the dead at their turn; the outer one is reshaping the list.
      const size_t listed = actList.size(), waiting = added_.size();
      for (size_t i = 0; i < listed; ++i) Call(actList[i], fire, data);
      for (size_t i = 0; i < waiting; ++i) Call(added_[i], fire, data);
      return;
    }
    // The outermost fire drops dead entries and calls the live ones in one pass. Live
    // entries slide down over the dead before their call, so the slots between kept_ and
    // next_ hold only moved-from (ownerless) entries, which nested fires pass over.
    // Every entry in the list came before this fire, and any cancelled one was cancelled
    // during it, so each live entry is called.
    const size_t listed = actList.size();
    size_t kept = 0;
    for (size_t next = 0; next < listed; ++next) {
      SubsriberInfo<T>* e = &actList[next];
      if (!e->carryOject) continue;
      if (kept != next) {
        actList[kept] = std::move(*e);
        e = &actList[kept];
      }
      // Where the gap is, in case this call ends the fire with an error.
      kept_ = ++kept;
      next_ = next + 1;
      if (e->action) e->action(data);
    }
    kept_ = kept;
    next_ = listed;
  }

  const std::string& name() const { return name_; }

  std::vector<SubsriberInfo<T>> actList;

private:
  // The owner as a snapshot taken now would hold it: empty once cancelled.
  static eng::ObjectRef OwnerOf(const SubsriberInfo<T>& e) {
    return e.cancelledAt ? eng::ObjectRef() : e.carryOject;
  }

  static void Call(const SubsriberInfo<T>& e, uint64_t fire, const T& data) {
    if (e.addedAt >= fire) return;                      // subscribed after this fire began
    if (e.cancelledAt && e.cancelledAt < fire) return;  // cancelled before it began
    if (e.carryOject && e.action) e.action(data);
  }

  template <class Match>
  void Cancel(Match match) {
    auto cancel = [&](SubsriberInfo<T>& e) {
      if (e.cancelledAt || !match(e)) return;
      if (depth_ > 0) {
        // Running fires still call it; cleared when the outermost one ends.
        e.cancelledAt = serial_;
        pendingCancel_ = true;
      } else {
        e.carryOject.Reset();
      }
    };
    for (auto& e : actList) cancel(e);
    for (auto& e : added_) cancel(e);
  }

  // Keeps the fire depth, and settles what the fires deferred when the outermost one ends,
  // also when a handler's error ends it.
  struct FireScope {
    MEventHandler& h;
    explicit FireScope(MEventHandler& handler) : h(handler) { ++h.depth_; }
    ~FireScope() {
      if (--h.depth_ > 0) return;
      // A handler's error ended the pass early: the dead it did not reach go as well, so
      // the list is left purged as a whole.
      auto rest = h.actList.begin() + h.next_;
      h.actList.erase(std::remove_if(rest, h.actList.end(),
                                     [](const SubsriberInfo<T>& e) { return !e.carryOject; }),
                      h.actList.end());
      // Close the gap left by the dropped entries.
      h.actList.erase(h.actList.begin() + h.kept_, h.actList.begin() + h.next_);
      h.kept_ = h.next_ = 0;
      if (h.pendingCancel_) {
        for (auto& e : h.actList) Settle(e);
        for (auto& e : h.added_) Settle(e);
        h.pendingCancel_ = false;
      }
      for (auto& e : h.added_) h.actList.push_back(std::move(e));
      h.added_.clear();
    }
    static void Settle(SubsriberInfo<T>& e) {
      if (!e.cancelledAt) return;
      e.carryOject.Reset();
      e.cancelledAt = 0;
    }
  };

  std::string name_;
  // A deque, so an entry a nested fire is calling stays put while handlers subscribe.
  std::deque<SubsriberInfo<T>> added_;
  // The outermost fire's pass: entries before kept_ are kept, next_ is the next to visit.
  size_t kept_ = 0, next_ = 0;
  uint64_t serial_ = 0;
  int depth_ = 0;
  bool pendingCancel_ = false;
};
