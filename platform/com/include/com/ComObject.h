// Reference-counted objects that implement interfaces, and the module's count of live
// objects and server locks that DllCanUnloadNow reports.
#pragma once

#include <atomic>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#include "com/Unknown.h"

namespace tellmar::com {

// The counts belong to the module this code is linked into: the program, or one server
// (each server carries its own copy and exports none of it).
/// Objects of this module alive now (every ComObject counts).
ULONG ModuleObjectCount();
/// Locks taken with IClassFactory::LockServer(TRUE) and not yet given back.
ULONG ModuleLockCount();
void ModuleLock();
void ModuleUnlock();

namespace detail {
void ModuleObjectCreated();
void ModuleObjectDestroyed();

template <class I, class = void>
struct BaseInterfaceOf {
  using type = void;
};
template <class I>
struct BaseInterfaceOf<I, std::void_t<typename I::BaseInterface>> {
  using type = typename I::BaseInterface;
};

/// True when an I answers for `riid`: its own identifier or one of its base interfaces'.
template <class I>
bool Answers(REFIID riid) {
  if (riid == I::kIid) return true;
  using Base = typename BaseInterfaceOf<I>::type;
  if constexpr (!std::is_void_v<Base>) return Answers<Base>(riid);
  return false;
}

template <class First, class... Rest>
struct FirstOf {
  using type = First;
};
}  // namespace detail

/// The interfaces an object implements, and the lookup QueryInterface needs. Adds no slot.
template <class... Interfaces>
class ComInterfaces : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "an object implements at least one interface");
  static_assert((std::is_base_of_v<IUnknown, Interfaces> && ...), "interfaces derive from IUnknown");

 protected:
  using Primary = typename detail::FirstOf<Interfaces...>::type;

  /// The object's IUnknown: the one of its first interface, the same on every call.
  IUnknown* Identity() { return static_cast<IUnknown*>(static_cast<Primary*>(this)); }

  /// The pointer that answers `riid`, without a reference; NULL when none does.
  void* Find(REFIID riid) {
    if (riid == IID_IUnknown) return Identity();
    void* found = nullptr;
    // The first interface that answers wins: the fold stops there.
    (void)((detail::Answers<Interfaces>(riid) && (found = static_cast<Interfaces*>(this), true)) || ...);
    return found;
  }

  /// QueryInterface over Find, with the checks every implementation makes.
  HRESULT QueryFound(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = Find(riid);
    if (!*ppv) return E_NOINTERFACE;
    Identity()->AddRef();
    return S_OK;
  }
};

/// A heap object that deletes itself when its last reference goes; counted in the module.
/// Make one with Make<T>() or, in a class factory, CreateInstance<T>().
template <class... Interfaces>
class ComObject : public ComInterfaces<Interfaces...> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return this->QueryFound(riid, ppv); }
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() { detail::ModuleObjectCreated(); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  // Virtual so `delete this` reaches the whole object; it lands after the interface slots.
  virtual ~ComObject() { detail::ModuleObjectDestroyed(); }

 private:
  std::atomic<ULONG> refs_{0};
};

/// An object whose life its owner governs (a member of a bigger object): it counts
/// references from 1 but never deletes itself, and does not count in the module.
template <class... Interfaces>
class ComEmbeddedObject : public ComInterfaces<Interfaces...> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return this->QueryFound(riid, ppv); }
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override { return refs_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 protected:
  ComEmbeddedObject() = default;
  ComEmbeddedObject(const ComEmbeddedObject&) = delete;
  ComEmbeddedObject& operator=(const ComEmbeddedObject&) = delete;
  ~ComEmbeddedObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

/// A new T holding one reference; empty when memory runs out.
template <class T, class... Args>
ComPtr<T> Make(Args&&... args) {
  ComPtr<T> p;
  p.Attach(new (std::nothrow) T(std::forward<Args>(args)...));
  if (p) p->AddRef();
  return p;
}

/// A new T asked for `riid`: the shape of IClassFactory::CreateInstance. The object is
/// destroyed again when it does not answer for `riid`; E_OUTOFMEMORY when it cannot be made.
template <class T>
HRESULT CreateInstance(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  T* object = nullptr;
  try {
    object = new T();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;  // nothing may leave through an interface
  }
  object->AddRef();
  HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

}  // namespace tellmar::com
