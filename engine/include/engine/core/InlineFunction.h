#pragma once
// A callable holder like std::function whose storage lives inside it: a callable of
// up to Capacity bytes (a lambda capturing a few handles, a pointer and a string)
// is kept in place, so making, moving and calling one never touches the heap. A
// larger callable still works and is kept on the heap, as std::function would.
// Tweens, sequences and their callbacks use it: gameplay starts them every few
// frames, and steady frames allocate nothing.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 64>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: as std::function

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: converts like std::function
    if (IsEmpty(f)) return;
    if constexpr (Fits<D>()) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &InlineOps<D>::table;
    } else {
      *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
      ops_ = &HeapOps<D>::table;
    }
  }

  InlineFunction(const InlineFunction& o) {
    if (o.ops_) {
      o.ops_->copy(buffer_, o.buffer_);
      ops_ = o.ops_;
    }
  }
  InlineFunction(InlineFunction&& o) noexcept {
    if (o.ops_) {
      o.ops_->move(buffer_, o.buffer_);
      ops_ = o.ops_;
      o.Reset();
    }
  }
  InlineFunction& operator=(const InlineFunction& o) {
    if (this != &o) {
      InlineFunction copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      if (o.ops_) {
        o.ops_->move(buffer_, o.buffer_);
        ops_ = o.ops_;
        o.Reset();
      }
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  R operator()(Args... args) const {
    return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from);  // leaves `from` to be destroyed
    void (*destroy)(void*);
  };

  // Size and alignment only: a lambda's copy of a const string moves by copying,
  // which could only throw when memory runs out, and that ends the game anyway.
  template <class D>
  static constexpr bool Fits() {
    return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t);
  }

  // An empty std::function (or a null function pointer) makes an empty holder.
  template <class D>
  static bool IsEmpty(const D& f) {
    if constexpr (std::is_constructible_v<bool, const D&>) return !static_cast<bool>(f);
    else return false;
  }

  template <class D>
  struct InlineOps {
    static R Call(void* p, Args&&... args) { return (*static_cast<D*>(p))(std::forward<Args>(args)...); }
    static void Copy(void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); }
    static void Move(void* to, void* from) { ::new (to) D(std::move(*static_cast<D*>(from))); }
    static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
    static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
  };
  template <class D>
  struct HeapOps {
    static D*& Ptr(void* p) { return *static_cast<D**>(p); }
    static R Call(void* p, Args&&... args) { return (*Ptr(p))(std::forward<Args>(args)...); }
    static void Copy(void* to, const void* from) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); }
    static void Move(void* to, void* from) {
      *static_cast<D**>(to) = Ptr(from);
      Ptr(from) = nullptr;
    }
    static void Destroy(void* p) { delete Ptr(p); }
    static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
  };

  void Reset() noexcept {
    if (ops_) ops_->destroy(buffer_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buffer_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace Engine
