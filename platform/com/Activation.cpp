// Finding a registered server, loading it once, and making its objects.
#include "com/Activation.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>

#include "RegistryText.h"
#include "com/InprocServer.h"

namespace tellmar::com {
namespace {

// Plain characters: a thread-local string would need a destructor per thread.
thread_local char tLastLoadError[512];

void SetLoadError(const std::string& text) { std::snprintf(tLastLoadError, sizeof tLastLoadError, "%s", text.c_str()); }

// Server files loaded so far, by registered path. They stay loaded for the run: objects
// and class factories of a server may be held anywhere, and unloading would leave their
// tables of functions dangling.
class ServerCache {
 public:
  HRESULT ClassObjectEntry(const std::string& path, DllGetClassObjectFn* entry) {
    std::lock_guard lock(mutex_);
    if (auto found = entries_.find(path); found != entries_.end()) {
      *entry = found->second;
      return S_OK;
    }
    if (::access(path.c_str(), F_OK) != 0) {
      SetLoadError(path + ": no such file");
      return CO_E_DLLNOTFOUND;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      SetLoadError(why ? why : path + ": cannot be loaded");
      return CO_E_ERRORINDLL;
    }
    auto found = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    if (!found) {
      SetLoadError(path + ": no DllGetClassObject");
      return CO_E_ERRORINDLL;  // the handle stays open like every other; it costs nothing
    }
    entries_.emplace(path, found);
    *entry = found;
    return S_OK;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, DllGetClassObjectFn> entries_;
};

ServerCache& Cache() {
  static ServerCache* cache = new ServerCache();  // never destroyed: servers outlive statics
  return *cache;
}

// The class id a ProgID key names directly.
HRESULT ClassOfProgId(const std::string& progId, CLSID* clsid) {
  std::string text;
  if (ReadRegistryString(HKEY_CLASSES_ROOT, progId + "\\CLSID", nullptr, &text) != ERROR_SUCCESS) {
    return CO_E_CLASSSTRING;
  }
  auto parsed = ParseGuid(text);
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  return S_OK;
}

}  // namespace

std::string LastServerLoadError() { return tLastLoadError; }

}  // namespace tellmar::com

using tellmar::com::FormatGuid;

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::string path;
  LONG err = tellmar::com::ReadRegistryString(HKEY_CLASSES_ROOT, "CLSID\\" + FormatGuid(rclsid) + "\\InprocServer32",
                                              nullptr, &path);
  if (err != ERROR_SUCCESS || path.empty()) return REGDB_E_CLASSNOTREG;
  // Only an absolute name: a bare one would make the loader search its library paths.
  if (path.front() != '/') {
    tellmar::com::SetLoadError(path + ": not an absolute path");
    return CO_E_DLLNOTFOUND;
  }
  tellmar::com::DllGetClassObjectFn entry = nullptr;
  HRESULT hr = tellmar::com::Cache().ClassObjectEntry(path, &entry);
  if (FAILED(hr)) return hr;
  return entry(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  tellmar::com::ComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_PPV_ARGS(factory.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  if (!factory) return E_UNEXPECTED;
  return factory->CreateInstance(pUnkOuter, riid, ppv);
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  *lpclsid = CLSID_NULL;
  if (!tellmar::com::ValidProgId(lpszProgID)) return CO_E_CLASSSTRING;
  std::string progId(lpszProgID);
  if (SUCCEEDED(tellmar::com::ClassOfProgId(progId, lpclsid))) return S_OK;
  // A version-independent ProgID may name its class only through CurVer (one step).
  std::string current;
  if (tellmar::com::ReadRegistryString(HKEY_CLASSES_ROOT, progId + "\\CurVer", nullptr, &current) != ERROR_SUCCESS ||
      !tellmar::com::ValidProgId(current.c_str())) {
    return CO_E_CLASSSTRING;
  }
  return tellmar::com::ClassOfProgId(current, lpclsid);
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid) {
  if (!lpsz || !pclsid) return E_INVALIDARG;
  *pclsid = CLSID_NULL;
  if (auto parsed = tellmar::com::ParseGuid(lpsz)) {
    *pclsid = *parsed;
    return S_OK;
  }
  if (*lpsz == '{') return CO_E_CLASSSTRING;
  return CLSIDFromProgID(lpsz, pclsid);
}
