#pragma once
// Base of everything the engine can destroy, and Ref<T>, the handle that knows when
// its object is gone. The life token is shared between an object and its handles;
// objects and their handles live on the main thread only, so its count is a plain int.
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace eng {

class LifeToken {
public:
  bool alive = true;
  int refs = 1;
};

// Counted handle to a LifeToken; the object holds one, every Ref another.
class TokenHandle {
public:
  TokenHandle() = default;
  explicit TokenHandle(LifeToken* t) : t_(t) {}
  TokenHandle(const TokenHandle& o) : t_(o.t_) {
    if (t_) ++t_->refs;
  }
  TokenHandle(TokenHandle&& o) noexcept : t_(std::exchange(o.t_, nullptr)) {}
  TokenHandle& operator=(const TokenHandle& o) noexcept {
    if (o.t_) ++o.t_->refs;
    Release();
    t_ = o.t_;
    return *this;
  }
  TokenHandle& operator=(TokenHandle&& o) noexcept {
    if (this != &o) {
      Release();
      t_ = std::exchange(o.t_, nullptr);
    }
    return *this;
  }
  ~TokenHandle() { Release(); }
  bool Alive() const { return t_ && t_->alive; }
  LifeToken* get() const { return t_; }
  // Tokens come from one pool, side by side: the bus and the timed tasks test many owners
  // in a row, and scattered tokens would make each test a cache miss.
  static LifeToken* NewToken();

private:
  // Out of line: with the free in view, GCC warns of a use after free it cannot rule out
  // when several handles share one token.
  static void Free(LifeToken* t);
  void Release() {
    if (t_ && --t_->refs == 0) Free(t_);
  }
  LifeToken* t_ = nullptr;
};

class Object {
public:
  Object() : token_(TokenHandle::NewToken()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { Kill(); }

  // False once the engine has destroyed the object (DestroyImmediate, or the end of
  // the frame after Destroy).
  bool IsAlive() const { return token_.Alive(); }
  const TokenHandle& Token() const { return token_; }

protected:
  void Kill() {
    if (token_.get()) token_.get()->alive = false;
  }

private:
  TokenHandle token_;
};

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->Token() : TokenHandle()) {}
  Ref(T& r) : Ref(&r) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& o)
      : ptr_(o.Raw()), token_(o.Token()) {}

  // The object, or nullptr when the reference is empty or the object is gone.
  T* Get() const { return token_.Alive() ? ptr_ : nullptr; }
  explicit operator bool() const { return token_.Alive(); }
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref to a destroyed object: test the Ref before using it");
    return p;
  }
  T& operator*() const { return *operator->(); }

  // An empty reference equals a reference to a destroyed object.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

  T* Raw() const { return ptr_; }
  const TokenHandle& Token() const { return token_; }
  void Reset() { *this = Ref(); }

private:
  T* ptr_ = nullptr;
  TokenHandle token_;
};

using ObjectRef = Ref<Object>;

}  // namespace eng
