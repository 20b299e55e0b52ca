// Creating objects of registered in-process servers: class ids and ProgIDs are looked up
// under HKEY_CLASSES_ROOT of the registry layer, the server file is loaded once and stays
// loaded for the run, and its class factory makes the object.
#pragma once

#include <string>

#include "com/ClassFactory.h"

// Server contexts. Only in-process servers exist here; a request that does not allow
// CLSCTX_INPROC_SERVER finds no class.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

/// The class object of `rclsid` asked for `riid`, from the server file named by
/// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 (an absolute path).
/// REGDB_E_CLASSNOTREG when the class or its server file is not registered;
/// CO_E_DLLNOTFOUND when the file is missing (or the name is not absolute);
/// CO_E_ERRORINDLL when it does not load or lacks DllGetClassObject;
/// otherwise what the server's DllGetClassObject returns (CLASS_E_CLASSNOTAVAILABLE...).
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pServerInfo, REFIID riid, void** ppv);

/// A new object of `rclsid` asked for `riid`: CoGetClassObject, then the factory's
/// CreateInstance (CLASS_E_NOAGGREGATION for a non-NULL `pUnkOuter`, E_NOINTERFACE when
/// the object lacks `riid`). E_INVALIDARG for a NULL `ppv`.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);

/// The class id registered for a ProgID: HKEY_CLASSES_ROOT\<ProgID>\CLSID, or for a
/// version-independent ProgID without one, the class of the ProgID its CurVer names.
/// CO_E_CLASSSTRING when there is none or it is not a class id; E_INVALIDARG for NULL.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);

/// A class id from its braced text form or, for any other text, from a ProgID.
HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);

namespace tellmar::com {

/// The loader's message for the last server file that failed to load on this thread
/// (empty when none did), for diagnostics.
std::string LastServerLoadError();

}  // namespace tellmar::com
