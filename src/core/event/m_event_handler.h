#pragma once
// One typed channel of the bus. Every subscription is tied to an owner; a subscription whose
// owner is gone is dropped the next time the channel fires. Firing walks a snapshot, and each
// owner is tested again at its turn. Nothing here catches errors: a handler's error ends the
// fire and reaches the code that fired.
#include <algorithm>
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
};

template <class T>
class MEventHandler {
public:
  using Handler = eng::Delegate<void(T)>;

  explicit MEventHandler(std::string channelName = {}) : name_(std::move(channelName)) {}

  void AddListener(eng::ObjectRef owner, Handler handler) {
    for (const auto& e : actList)
      if (e.carryOject == owner && e.action == handler) return;
    actList.push_back({std::move(owner), std::move(handler)});
  }

  void RemoveListener(const eng::ObjectRef& owner, const Handler& handler) {
    for (auto& e : actList)
      if (e.carryOject == owner && e.action == handler) e.carryOject.Reset();
  }

  void RemoveListener(const eng::ObjectRef& owner) {
    for (auto& e : actList)
      if (e.carryOject == owner) e.carryOject.Reset();
  }

  void FireEvent(T data) {
    if (bus_detail::logFires) eng::log::Info("Bus> " + name_);
    std::erase_if(actList, [](const SubsriberInfo<T>& e) { return !e.carryOject; });
    const std::vector<SubsriberInfo<T>> snapshot = actList;
    for (const auto& e : snapshot)
      if (e.carryOject && e.action) e.action(data);
  }

  const std::string& name() const { return name_; }

  std::vector<SubsriberInfo<T>> actList;

private:
  std::string name_;
};
