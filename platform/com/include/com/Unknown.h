// IUnknown, the root of every interface, and ComPtr, the owning interface pointer.
//
// Interfaces are structs of pure virtual methods in slot order. They declare no virtual
// destructor (it would take slots and shift every method after it); their destructor is
// protected so nobody deletes an object through one. Each interface names its identifier
// as `kIid`; one that derives from another interface than IUnknown names that one as
// `BaseInterface`, so QueryInterface answers for it too.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "com/Guid.h"

struct IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{00000000-0000-0000-C000-000000000046}");

  /// Sets `*ppv` to the object's `riid` interface with a reference added, or NULL and
  /// E_NOINTERFACE; E_POINTER when `ppv` is NULL.
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  /// Adds a reference; returns the new count (for diagnostics only).
  virtual ULONG AddRef() = 0;
  /// Drops a reference; the object may be gone when this returns.
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::kIid;

/// The identifier and the out-slot of an interface pointer, for QueryInterface,
/// CoCreateInstance and IClassFactory::CreateInstance: `IID_PPV_ARGS(p.ReleaseAndGetAddressOf())`.
#define IID_PPV_ARGS(pp) std::remove_pointer_t<std::remove_pointer_t<decltype(pp)>>::kIid, reinterpret_cast<void**>(pp)

namespace tellmar::com {

/// Holds one reference to an interface and releases it; copies add references.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}  // NOLINT: implicit by design
  /// Adds a reference to `p` (use Attach to take over one the caller already holds).
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.Get())) {}  // NOLINT
  ComPtr& operator=(const ComPtr& other) {
    ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~ComPtr() { Reset(); }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  /// The slot itself, for a callee that fills an empty pointer.
  T** GetAddressOf() { return &p_; }
  /// Releases what is held and returns the slot for a callee to fill.
  T** ReleaseAndGetAddressOf() {
    Reset();
    return &p_;
  }

  /// Takes over a reference the caller holds, releasing the current one.
  void Attach(T* p) {
    if (p_) p_->Release();
    p_ = p;
  }
  /// Hands the reference to the caller.
  [[nodiscard]] T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

  /// Gives `*out` a new reference of its own; E_POINTER for a NULL `out`.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }
  /// Asks the object for interface U.
  template <class U>
  HRESULT As(ComPtr<U>* out) const {
    if (!out) return E_POINTER;
    if (!p_) {
      out->Reset();
      return E_POINTER;
    }
    return p_->QueryInterface(IID_PPV_ARGS(out->ReleaseAndGetAddressOf()));
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace tellmar::com
