#pragma once
// A handle to an interface implemented by an engine object: answers the interface while
// the object lives, nullptr once it is gone.
#include "engine/object/object.h"

template <class I>
class IfaceRef {
public:
  IfaceRef() = default;
  template <class T>
  IfaceRef(T* obj) : life_(obj), iface_(obj) {}

  I* Get() const { return life_ ? iface_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return bool(life_); }
  void Reset() { *this = IfaceRef(); }

private:
  eng::ObjectRef life_;
  I* iface_ = nullptr;
};
