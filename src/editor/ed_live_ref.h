#pragma once
// A kit's hold on its panel or preview through the interface it speaks to, answering nullptr
// once the component behind it is gone (the editor may destroy a panel before its kit).
// What it refers to must be a component; anything else counts as gone.
#include "engine/object/component.h"
#include "engine/object/object.h"

template <class I>
class EdLiveRef {
public:
  EdLiveRef() = default;
  explicit EdLiveRef(I* p) : ptr_(p), life_(dynamic_cast<eng::Component*>(p)) {}
  I* Get() const { return life_ ? ptr_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

private:
  I* ptr_ = nullptr;
  eng::Ref<eng::Component> life_;
};
