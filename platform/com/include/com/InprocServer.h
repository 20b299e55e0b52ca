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
#include "com/TypeInfo.h"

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
  const char* description;                     ///< the default value of the class and ProgID keys
  const char* progId;                          ///< e.g. "MunderTools.EightBall.1", or NULL
  const char* versionIndependentProgId;        ///< e.g. "MunderTools.EightBall", or NULL
  bool curVer;                                 ///< the version-independent ProgID names progId in CurVer
  const char* threadingModel;                  ///< "Apartment", "Both", ... or NULL for none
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

/// DllRegisterServer of a server with a type library of its own: the classes, then the
/// library (RegisterTypeLibrary). When the library cannot be written, the classes are taken
/// back and the result is SELFREG_E_TYPELIB.
HRESULT ServerRegister(ServerClassTable classes, const LibraryInfo& library, const void* moduleAddress);
/// DllUnregisterServer of such a server: the classes and the library.
HRESULT ServerUnregister(ServerClassTable classes, const LibraryInfo& library);

/// Registers the type library `library` as held by the server file at `modulePath`
/// (absolute), the keys the system's type-library registration writes:
///   TypeLib\{libid}\<major>.<minor> = help string, with FLAGS = "0", HELPDIR = the
///   file's folder and <locale in hex>\linux64 = modulePath;
///   Interface\{iid} = name for each dual interface, with ProxyStubClsid32 (the automation
///   marshaller) and TypeLib = {libid} (value Version = "<major>.<minor>").
/// The version key is replaced whole. E_INVALIDARG for a path that is not absolute,
/// TYPE_E_REGISTRYACCESS when a key cannot be written (nothing is left half-written).
HRESULT RegisterTypeLibrary(const LibraryInfo& library, const std::string& modulePath);
/// Removes what RegisterTypeLibrary wrote: the version key (and the library key when no
/// other version is left) and the interface keys that still name this library.
HRESULT UnregisterTypeLibrary(const LibraryInfo& library);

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
#define TELLMAR_COM_SERVER(classes)                                                                    \
  TELLMAR_COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {             \
    return ::tellmar::com::ServerGetClassObject(classes, rclsid, riid, ppv);                           \
  }                                                                                                    \
  TELLMAR_COM_EXPORT HRESULT DllCanUnloadNow() { return ::tellmar::com::ServerCanUnloadNow(); }        \
  TELLMAR_COM_EXPORT HRESULT DllRegisterServer() {                                                     \
    return ::tellmar::com::ServerRegister(classes, reinterpret_cast<const void*>(&DllRegisterServer)); \
  }                                                                                                    \
  TELLMAR_COM_EXPORT HRESULT DllUnregisterServer() { return ::tellmar::com::ServerUnregister(classes); }

/// Defines the four exports of a server over its class table `classes` and its type
/// library descriptor `library` (a tellmar::com::LibraryInfo).
#define TELLMAR_COM_SERVER_WITH_LIBRARY(classes, library)                                                       \
  TELLMAR_COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {                      \
    return ::tellmar::com::ServerGetClassObject(classes, rclsid, riid, ppv);                                    \
  }                                                                                                             \
  TELLMAR_COM_EXPORT HRESULT DllCanUnloadNow() { return ::tellmar::com::ServerCanUnloadNow(); }                 \
  TELLMAR_COM_EXPORT HRESULT DllRegisterServer() {                                                              \
    return ::tellmar::com::ServerRegister(classes, library, reinterpret_cast<const void*>(&DllRegisterServer)); \
  }                                                                                                             \
  TELLMAR_COM_EXPORT HRESULT DllUnregisterServer() { return ::tellmar::com::ServerUnregister(classes, library); }
