#pragma once
// A handler that can be compared: two delegates are equal when they are bound to the same
// function and the same target (a lambda's copies are equal to each other only). A delegate
// may combine several callables, which then run in the order they were combined.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
  struct Entry {
    void* target = nullptr;
    R (*thunk)(void*, A...) = nullptr;
    std::shared_ptr<void> holder;  // keeps a bound lambda alive
    bool operator==(const Entry& o) const { return target == o.target && thunk == o.thunk; }
  };

public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  // A free function.
  Delegate(R (*fn)(A...)) {
    if (!fn) return;
    first_.target = reinterpret_cast<void*>(fn);
    first_.thunk = [](void* t, A... a) -> R {
      return reinterpret_cast<R (*)(A...)>(t)(std::forward<A>(a)...);
    };
  }

  // Any other callable; its copies compare equal to it.
  template <class F>
    requires(std::is_invocable_r_v<R, F&, A...> && !std::is_same_v<std::decay_t<F>, Delegate>)
  Delegate(F&& f) {
    auto h = std::make_shared<std::decay_t<F>>(std::forward<F>(f));
    first_.target = h.get();
    first_.thunk = [](void* t, A... a) -> R {
      return (*static_cast<std::decay_t<F>*>(t))(std::forward<A>(a)...);
    };
    first_.holder = std::move(h);
  }

  // A method bound to an object: Delegate<void(int)>::Bind<&Foo::OnHit>(foo).
  template <auto Method, class C>
  static Delegate Bind(C& obj) {
    Delegate d;
    d.first_.target = const_cast<void*>(static_cast<const void*>(&obj));
    d.first_.thunk = [](void* t, A... a) -> R {
      return (static_cast<C*>(t)->*Method)(std::forward<A>(a)...);
    };
    return d;
  }

  bool empty() const { return first_.thunk == nullptr; }
  explicit operator bool() const { return !empty(); }
  size_t size() const { return empty() ? 0 : 1 + more_.size(); }

  // Runs every combined callable; returns the last one's result.
  R operator()(A... a) const {
    if constexpr (std::is_void_v<R>) {
      if (empty()) return;
      first_.thunk(first_.target, a...);
      for (const Entry& e : more_) e.thunk(e.target, a...);
    } else {
      // Nothing to return a value from: fail loudly rather than call through null.
      if (empty()) throw std::bad_function_call();
      if (more_.empty()) return first_.thunk(first_.target, a...);
      first_.thunk(first_.target, a...);
      for (size_t i = 0; i + 1 < more_.size(); ++i) more_[i].thunk(more_[i].target, a...);
      return more_.back().thunk(more_.back().target, a...);
    }
  }

  Delegate& operator+=(const Delegate& o) {
    if (o.empty()) return *this;
    if (empty()) return *this = o;
    more_.push_back(o.first_);
    more_.insert(more_.end(), o.more_.begin(), o.more_.end());
    return *this;
  }
  friend Delegate operator+(Delegate a, const Delegate& b) { return a += b; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.first_ == b.first_ && a.more_ == b.more_;
  }

private:
  Entry first_;
  std::vector<Entry> more_;
};

}  // namespace eng
