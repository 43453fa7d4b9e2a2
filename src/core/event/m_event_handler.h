#pragma once
// One typed channel of the bus. Every subscription is tied to an owner; a subscription whose
// owner is gone is never called again, and is dropped the next time the channel's
// subscriptions change (a subscription or a cancellation made outside a fire), so that no
// fire pays for the purge. Nothing here catches errors: a handler's error ends the fire and
// reaches the code that fired.
//
// A fire behaves as if it walked a snapshot of the list, testing each owner again at its
// turn: subscriptions made during the fire wait for the next one, and a subscription
// cancelled during the fire is still called by it. Copying the list on every fire is what
// that costs naively; instead each entry records the fire serials at which it was added and
// cancelled, and the list keeps its shape while handlers run (additions wait in a side list,
// cancellations are settled when the outermost fire ends).
//
// The owners are kept apart from the handlers, one after another: a fire tests every owner
// but reads the handlers of the live ones only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/delegate.h"
#include "engine/log/log.h"
#include "engine/object/object.h"

namespace bus_detail {
// Set by --log-events: each fire writes "Bus> <channel>".
inline bool logFires = false;
}  // namespace bus_detail

template <class T>
class MEventHandler {
public:
  using Handler = eng::Delegate<void(T)>;

  // A subscription as the channel holds it (an empty owner: cancelled, or gone).
  struct Subscription {
    eng::ObjectRef owner;
    Handler action;
  };

  explicit MEventHandler(std::string channelName = {}) : name_(std::move(channelName)) {}

  void AddListener(eng::ObjectRef owner, Handler handler) {
    if (depth_ == 0) Purge();
    for (size_t i = 0; i < owners_.size(); ++i)
      if (OwnerOf(owners_[i], entries_[i]) == owner && entries_[i].action == handler) return;
    for (const Waiting& w : added_)
      if (OwnerOf(w.owner, w.entry) == owner && w.entry.action == handler) return;
    Entry e{std::move(handler), serial_, 0};
    // While a fire runs the list keeps its shape: the new entry waits beside it.
    if (depth_ > 0) {
      added_.push_back({std::move(owner), std::move(e)});
    } else {
      owners_.push_back(std::move(owner));
      entries_.push_back(std::move(e));
    }
  }

  void RemoveListener(const eng::ObjectRef& owner, const Handler& handler) {
    Cancel([&](const eng::ObjectRef& o, const Entry& e) {
      return OwnerOf(o, e) == owner && e.action == handler;
    });
  }

  void RemoveListener(const eng::ObjectRef& owner) {
    Cancel([&](const eng::ObjectRef& o, const Entry& e) { return OwnerOf(o, e) == owner; });
  }

  void FireEvent(T data) {
    if (bus_detail::logFires) eng::log::Info("Bus> " + name_);
    const uint64_t fire = ++serial_;
    FireScope scope(*this);
    const size_t listed = owners_.size();
    if (depth_ == 1) {
      // Every entry in the list came before this fire, and any cancelled one was cancelled
      // during it, so each one whose owner lives is called.
      for (size_t i = 0; i < listed; ++i)
        if (owners_[i] && entries_[i].action) entries_[i].action(data);
      return;
    }
    // A nested fire sees the list as it is when it begins, the waiting entries included.
    const size_t waiting = added_.size();
    for (size_t i = 0; i < listed; ++i) Call(owners_[i], entries_[i], fire, data);
    for (size_t i = 0; i < waiting; ++i) Call(added_[i].owner, added_[i].entry, fire, data);
  }

  const std::string& name() const { return name_; }
  // Subscriptions held, those of owners gone since the last change included.
  size_t size() const { return owners_.size() + added_.size(); }
  // The subscriptions in calling order (the waiting ones last).
  std::vector<Subscription> subscriptions() const {
    std::vector<Subscription> out;
    for (size_t i = 0; i < owners_.size(); ++i)
      out.push_back({OwnerOf(owners_[i], entries_[i]), entries_[i].action});
    for (const Waiting& w : added_) out.push_back({OwnerOf(w.owner, w.entry), w.entry.action});
    return out;
  }

private:
  // Fire serials: added after fire `addedAt` began; cancelled (0: not) during fire
  // `cancelledAt`, with its owner cleared once that fire is over.
  struct Entry {
    Handler action;
    uint64_t addedAt = 0;
    uint64_t cancelledAt = 0;
  };
  struct Waiting {
    eng::ObjectRef owner;
    Entry entry;
  };

  // The owner as a snapshot taken now would hold it: empty once cancelled.
  static eng::ObjectRef OwnerOf(const eng::ObjectRef& owner, const Entry& e) {
    return e.cancelledAt ? eng::ObjectRef() : owner;
  }

  static void Call(const eng::ObjectRef& owner, const Entry& e, uint64_t fire, const T& data) {
    if (e.addedAt >= fire) return;                      // subscribed after this fire began
    if (e.cancelledAt && e.cancelledAt < fire) return;  // cancelled before it began
    if (owner && e.action) e.action(data);
  }

  // Drops the entries whose owner is gone (never while a fire runs).
  void Purge() {
    size_t kept = 0;
    for (size_t i = 0; i < owners_.size(); ++i) {
      if (!owners_[i]) continue;
      if (kept != i) {
        owners_[kept] = std::move(owners_[i]);
        entries_[kept] = std::move(entries_[i]);
      }
      ++kept;
    }
    owners_.erase(owners_.begin() + std::ptrdiff_t(kept), owners_.end());
    entries_.erase(entries_.begin() + std::ptrdiff_t(kept), entries_.end());
  }

  template <class Match>
  void Cancel(Match match) {
    auto cancel = [&](eng::ObjectRef& owner, Entry& e) {
      if (e.cancelledAt || !match(owner, e)) return;
      if (depth_ > 0) {
        // Running fires still call it; cleared when the outermost one ends.
        e.cancelledAt = serial_;
        pendingCancel_ = true;
      } else {
        owner.Reset();
      }
    };
    for (size_t i = 0; i < owners_.size(); ++i) cancel(owners_[i], entries_[i]);
    for (Waiting& w : added_) cancel(w.owner, w.entry);
    if (depth_ == 0) Purge();
  }

  // Keeps the fire depth, and settles what the fires deferred when the outermost one ends,
  // also when a handler's error ends it.
  struct FireScope {
    MEventHandler& h;
    explicit FireScope(MEventHandler& handler) : h(handler) { ++h.depth_; }
    ~FireScope() {
      if (--h.depth_ > 0) return;
      if (h.pendingCancel_) {
        for (size_t i = 0; i < h.owners_.size(); ++i) Settle(h.owners_[i], h.entries_[i]);
        for (Waiting& w : h.added_) Settle(w.owner, w.entry);
        h.pendingCancel_ = false;
      }
      for (Waiting& w : h.added_) {
        h.owners_.push_back(std::move(w.owner));
        h.entries_.push_back(std::move(w.entry));
      }
      h.added_.clear();
    }
    static void Settle(eng::ObjectRef& owner, Entry& e) {
      if (!e.cancelledAt) return;
      owner.Reset();
      e.cancelledAt = 0;
    }
  };

  std::string name_;
  // Side by side: owners_[i] owns entries_[i].
  std::vector<eng::ObjectRef> owners_;
  std::vector<Entry> entries_;
  // A deque, so an entry a nested fire is calling stays put while handlers subscribe.
  std::deque<Waiting> added_;
  uint64_t serial_ = 0;
  int depth_ = 0;
  bool pendingCancel_ = false;
};
