// The server side of the four exports: class factories, the unload test and registration.
#include "com/InprocServer.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <atomic>
#include <memory>
#include <new>

namespace tellmar::com {
namespace {

// A class object handed out by DllGetClassObject. It does not count as an object of the
// module: holding a factory does not keep a server in use; LockServer does.
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(const ServerClass& cls) : cls_(cls) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  // The count starts at zero, so whoever creates a factory must take the first reference.
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    // An outer object is refused, so objects made here are never part of an aggregate.
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    return cls_.create(riid, ppvObject);
  }

  HRESULT LockServer(BOOL fLock) override {
    if (fLock) {
      ModuleLock();
    } else {
      ModuleUnlock();
    }
    return S_OK;
  }

 private:
  // Refers to the entry in the server's class table, which must outlive the factories handed out.
  const ServerClass& cls_;
  std::atomic<ULONG> refs_{0};
};

// The absolute path of the shared library that holds `address`.
std::string ModulePath(const void* address) {
  Dl_info info{};
  if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  // realpath allocates the text with malloc, so it is released with free.
  std::unique_ptr<char, decltype(&::free)> resolved(::realpath(info.dli_fname, nullptr), &::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

HRESULT ServerGetClassObject(ServerClassTable classes, REFCLSID rclsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (const ServerClass& cls : classes) {
    // An entry without a create function is skipped, as if the class were not listed.
    if (cls.clsid != rclsid || !cls.create) continue;
    auto* factory = new (std::nothrow) ClassFactory(cls);
    if (!factory) return E_OUTOFMEMORY;
    // A temporary reference covers the query. On success the count goes 1, 2, 1 and the caller
    // holds the last one; on failure it goes 1, 0 and the factory deletes itself.
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerCanUnloadNow() { return ModuleObjectCount() == 0 && ModuleLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT ServerRegister(ServerClassTable classes, const void* moduleAddress) {
  std::string path = ModulePath(moduleAddress);
  // Without a path there is nothing to register, so this fails before writing any class.
  if (path.empty()) return SELFREG_E_CLASS;
  for (const ServerClass& cls : classes) {
    HRESULT hr = RegisterServerClass(cls, path);
    if (FAILED(hr)) {
      // All or nothing: take back the classes written before this one.
      for (const ServerClass& done : classes) {
        // Compares addresses, not class ids, to stop at the entry that failed.
        if (&done == &cls) break;
        (void)UnregisterServerClass(done);
      }
      return hr == E_INVALIDARG ? SELFREG_E_CLASS : hr;
    }
  }
  return S_OK;
}

// Classes go first, then the type library. If the library fails, the classes are taken back, so a
// failure does not leave them registered without it.
HRESULT ServerRegister(ServerClassTable classes, const LibraryInfo& library, const void* moduleAddress) {
  HRESULT hr = ServerRegister(classes, moduleAddress);
  if (FAILED(hr)) return hr;
  if (FAILED(RegisterTypeLibrary(library, ModulePath(moduleAddress)))) {
    (void)ServerUnregister(classes);
    return SELFREG_E_TYPELIB;
  }
  return S_OK;
}

HRESULT ServerUnregister(ServerClassTable classes, const LibraryInfo& library) {
  // Both halves are attempted even if the first fails; a class error takes precedence over a
  // library error.
  HRESULT classesResult = ServerUnregister(classes);
  HRESULT libraryResult = UnregisterTypeLibrary(library);
  return FAILED(classesResult) ? classesResult : FAILED(libraryResult) ? SELFREG_E_TYPELIB : S_OK;
}

HRESULT ServerUnregister(ServerClassTable classes) {
  HRESULT result = S_OK;
  for (const ServerClass& cls : classes) {
    HRESULT hr = UnregisterServerClass(cls);
    // One failure does not stop the loop, so the remaining classes are still removed. The last
    // failure is the one returned.
    if (FAILED(hr)) result = hr;
  }
  return result;
}

}  // namespace tellmar::com
