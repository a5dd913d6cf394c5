#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

/// Untyped part of a handle; the clone remapper rebinds handles through it.
class RefBase {
 public:
  ObjectId Id() const { return id_; }
  Object* GetObject() const { return ptr_ && ObjectTable::IsAlive(id_) ? ptr_ : nullptr; }
  void Reset() { id_ = {}; ptr_ = nullptr; }
  /// Points the handle at another object of the same type (clone remapping).
  void Rebind(Object* o) {
    ptr_ = o;
    id_ = o ? o->Id() : ObjectId{};
  }

 protected:
  RefBase() = default;
  explicit RefBase(Object* o) { Rebind(o); }
  ObjectId id_;
  Object* ptr_ = nullptr;
};

/// A weak handle to a node or component. It never dangles: once the object is
/// removed, Get() returns nullptr and the handle tests false. Cheap to copy;
/// Get() is one table look-up.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p) {}
  Ref(T& p) : RefBase(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : RefBase(o.Get()) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }
};

}  // namespace Engine
