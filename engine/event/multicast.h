#pragma once
// A callback list that starts with one handler that does nothing, so raising it never
// needs a test for listeners. Raising walks a snapshot: handlers added or removed while it
// runs take effect from the next raise.
#include <algorithm>
#include <vector>

#include "engine/event/delegate.h"

namespace eng {

template <class... A>
class Multicast {
public:
  using Handler = Delegate<void(A...)>;

  Multicast() { handlers_.push_back(Handler(&Nothing)); }

  Multicast& operator+=(Handler h) {
    handlers_.push_back(std::move(h));
    return *this;
  }
  // Removes the last handler equal to h, as a multicast delegate does.
  Multicast& operator-=(const Handler& h) {
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    return *this;
  }

  void Invoke(A... a) const {
    std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) h(a...);
  }
  void operator()(A... a) const { Invoke(a...); }
  size_t size() const { return handlers_.size(); }

private:
  static void Nothing(A...) {}
  std::vector<Handler> handlers_;
};

}  // namespace eng
