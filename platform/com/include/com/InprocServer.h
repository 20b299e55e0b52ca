// The kit that makes a shared library an in-process server: a table of its classes and the
// four exports DllGetClassObject, DllCanUnloadNow, DllRegisterServer and DllUnregisterServer.
//
//   const tellmar::com::ServerKey kToolKeys[] = {{"Control", nullptr},
//                                               {"ToolboxBitmap32", "%MODULE%, 102"}};
//   const tellmar::com::ServerClass kClasses[] = {{
//       .clsid = CLSID_EightBall,
//       .description = "EightBall Class",
//       .progId = "MunderTools.EightBall.1",
//       .versionIndependentProgId = "MunderTools.EightBall",
//       .curVer = true,
//       .threadingModel = "Apartment",
//       .create = &tellmar::com::CreateInstance<CEightBall>,
//       .extraKeys = kToolKeys,
//   }};
//   TELLMAR_COM_SERVER(kClasses)
//
// Build the library with tellmar_com_server() (CMake), which exports the four functions
// and nothing else.
#pragma once

#include <span>
#include <string>

#include "com/ClassFactory.h"
#include "com/ComObject.h"

namespace tellmar::com {

/// A key below the class's HKEY_CLASSES_ROOT\CLSID\{clsid} key, with its default value.
struct ServerKey {
  const char* path;   ///< relative to the class key; "MiscStatus\\1" for a deeper one
  const char* value;  ///< the default value, "%MODULE%" standing for the server's path;
                      ///< NULL for a key without one
};

/// One creatable class of a server, as it is registered and made.
struct ServerClass {
  CLSID clsid;
  const char* description;               ///< the default value of the class and ProgID keys
  const char* progId;                    ///< e.g. "MunderTools.EightBall.1", or NULL
  const char* versionIndependentProgId;  ///< e.g. "MunderTools.EightBall", or NULL
  bool curVer;                           ///< the version-independent ProgID names progId in CurVer
  const char* threadingModel;            ///< "Apartment", "Both", ... or NULL for none
  HRESULT (*create)(REFIID riid, void** ppv);  ///< usually &CreateInstance<TheClass>
  std::span<const ServerKey> extraKeys;
};

using ServerClassTable = std::span<const ServerClass>;

// The signatures of the four exports, as the loader and the registration tool find them.
using DllGetClassObjectFn = HRESULT (*)(REFCLSID rclsid, REFIID riid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

/// DllGetClassObject: a class factory for a class of `classes`; CLASS_E_CLASSNOTAVAILABLE
/// for any other class id.
HRESULT ServerGetClassObject(ServerClassTable classes, REFCLSID rclsid, REFIID riid, void** ppv);
/// DllCanUnloadNow: S_OK when no object of the module and no server lock is alive, else S_FALSE.
HRESULT ServerCanUnloadNow();
/// DllRegisterServer: writes every class under HKEY_CLASSES_ROOT with the path of the
/// module that holds `moduleAddress`. A class that cannot be written completely is removed
/// again and the result is SELFREG_E_CLASS.
HRESULT ServerRegister(ServerClassTable classes, const void* moduleAddress);
/// DllUnregisterServer: removes what ServerRegister wrote; a ProgID key that meanwhile
/// names another class is left alone. S_OK also when nothing was registered.
HRESULT ServerUnregister(ServerClassTable classes);

/// Writes one class for the server file at `modulePath` (absolute). Registration keys:
///   CLSID\{clsid} = description, with InprocServer32 = modulePath (value ThreadingModel),
///   ProgID, VersionIndependentProgID and the extra keys;
///   <ProgID> = description, with CLSID;
///   <VersionIndependentProgID> = description, with CLSID and CurVer.
/// The class key is replaced whole, so keys of an older registration do not linger.
HRESULT RegisterServerClass(const ServerClass& cls, const std::string& modulePath);
/// Removes what RegisterServerClass wrote for `cls`.
HRESULT UnregisterServerClass(const ServerClass& cls);

}  // namespace tellmar::com

#define TELLMAR_COM_EXPORT extern "C" __attribute__((visibility("default")))

/// Defines the four exports of a server over its class table `classes`.
#define TELLMAR_COM_SERVER(classes)                                                          \
  TELLMAR_COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {  \
    return ::tellmar::com::ServerGetClassObject(classes, rclsid, riid, ppv);                 \
  }                                                                                          \
  TELLMAR_COM_EXPORT HRESULT DllCanUnloadNow() { return ::tellmar::com::ServerCanUnloadNow(); } \
  TELLMAR_COM_EXPORT HRESULT DllRegisterServer() {                                           \
    return ::tellmar::com::ServerRegister(classes, reinterpret_cast<const void*>(&DllRegisterServer)); \
  }                                                                                          \
  TELLMAR_COM_EXPORT HRESULT DllUnregisterServer() { return ::tellmar::com::ServerUnregister(classes); }
