// Writing and removing a type library's keys under HKEY_CLASSES_ROOT.
#include <cstdio>
#include <string>

#include "RegistryText.h"
#include "com/InprocServer.h"
#include "registry/ScopedKey.h"

namespace tellmar::com {
namespace {

// The marshaller the system names for automation-compatible interfaces.
constexpr const char* kAutomationProxyStub = "{00020424-0000-0000-C000-000000000046}";

// The key above the versions of one library; versions sit side by side below it.
std::string LibraryKey(const LibraryInfo& library) { return "TypeLib\\" + FormatGuid(library.libid); }

// Major version 2 and minor version 1 give "2.1", used both as a key name and as the interfaces'
// Version value.
std::string VersionText(const LibraryInfo& library) {
  return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

// Lower-case hexadecimal without leading zeros: 0x0409 becomes "409" and 0 becomes "0". Eight
// digits and the NUL fit well within the buffer.
std::string LocaleText(LCID lcid) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(lcid));
  return text;
}

// The server file's platform, as "win32" names the 32-bit Windows one.
constexpr const char* kPlatform = sizeof(void*) == 8 ? "linux64" : "linux32";

// "/opt/app/x.so" gives "/opt/app", and "/x.so" gives "/" instead of an empty string. The path
// must contain a slash, which RegisterTypeLibrary ensures by insisting on an absolute one.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the version's own keys first and then one Interface key for each dual interface. The
// first error stops the work and is returned, leaving the clean-up to the caller.
LONG WriteLibrary(const LibraryInfo& library, const std::string& modulePath) {
  const std::string libid = FormatGuid(library.libid);
  const std::string version = LibraryKey(library) + "\\" + VersionText(library);
  // Deletes just this version, so no old locale or platform entries survive while other versions
  // of the library stay registered.
  LONG err = DeleteRegistryTree(HKEY_CLASSES_ROOT, version);
  if (err == ERROR_SUCCESS) err = WriteRegistryString(HKEY_CLASSES_ROOT, version, nullptr, library.helpString);
  if (err == ERROR_SUCCESS) err = WriteRegistryString(HKEY_CLASSES_ROOT, version + "\\FLAGS", nullptr, "0");
  if (err == ERROR_SUCCESS) {
    err = WriteRegistryString(HKEY_CLASSES_ROOT, version + "\\HELPDIR", nullptr, FolderOf(modulePath).c_str());
  }
  if (err == ERROR_SUCCESS) {
    err = WriteRegistryString(HKEY_CLASSES_ROOT, version + "\\" + LocaleText(library.lcid) + "\\" + kPlatform, nullptr,
                              modulePath.c_str());
  }
  for (const InterfaceInfo& itf : library.interfaces) {
    if (err != ERROR_SUCCESS) break;
    if (!itf.dual) continue;  // custom interfaces are not marshalled through the library
    const std::string key = "Interface\\" + FormatGuid(itf.iid);
    // Starting afresh drops whatever was registered for the interface, including entries that
    // named another library.
    err = DeleteRegistryTree(HKEY_CLASSES_ROOT, key);
    if (err == ERROR_SUCCESS) err = WriteRegistryString(HKEY_CLASSES_ROOT, key, nullptr, itf.name);
    if (err == ERROR_SUCCESS) {
      err = WriteRegistryString(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid32", nullptr, kAutomationProxyStub);
    }
    // The library id written here is what UnregisterTypeLibrary later reads to decide whether the
    // key is still ours.
    if (err == ERROR_SUCCESS) err = WriteRegistryString(HKEY_CLASSES_ROOT, key + "\\TypeLib", nullptr, libid.c_str());
    if (err == ERROR_SUCCESS) {
      err = WriteRegistryString(HKEY_CLASSES_ROOT, key + "\\TypeLib", "Version", VersionText(library).c_str());
    }
  }
  return err;
}

// True when `key` has no subkey left (or is gone).
bool Empty(const std::string& key) {
  ScopedKey handle;
  // A key that cannot be opened for another reason also counts as empty; the caller's deletion
  // then reports any real trouble.
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS) return true;
  char name[260];
  DWORD size = sizeof name;
  // Asking for the subkey at index 0 is enough, since it fails when there is none.
  return RegEnumKeyEx(handle.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS;
}

}  // namespace

// Either everything is written or the call fails and what was written is removed again. The result
// of that removal is ignored, so the caller gets the same error code whether or not it worked.
HRESULT RegisterTypeLibrary(const LibraryInfo& library, const std::string& modulePath) {
  if (modulePath.empty() || modulePath.front() != '/') return E_INVALIDARG;
  if (WriteLibrary(library, modulePath) != ERROR_SUCCESS) {
    (void)UnregisterTypeLibrary(library);
    return TYPE_E_REGISTRYACCESS;
  }
  return S_OK;
}

// Can be called for a library that was never registered or only partly written, because missing
// keys count as success.
HRESULT UnregisterTypeLibrary(const LibraryInfo& library) {
  const std::string libid = FormatGuid(library.libid);
  LONG err = DeleteRegistryTree(HKEY_CLASSES_ROOT, LibraryKey(library) + "\\" + VersionText(library));
  // The library key is shared by its versions, so it goes only with the last one. With 1.0 and 2.0
  // registered, removing 1.0 leaves it in place.
  if (err == ERROR_SUCCESS && Empty(LibraryKey(library)))
    err = DeleteRegistryTree(HKEY_CLASSES_ROOT, LibraryKey(library));
  for (const InterfaceInfo& itf : library.interfaces) {
    // Skips the same interfaces that WriteLibrary skips, since no keys were written for them.
    if (!itf.dual) continue;
    const std::string key = "Interface\\" + FormatGuid(itf.iid);
    std::string named;
    // An interface key that another library has taken over stays.
    if (ReadRegistryString(HKEY_CLASSES_ROOT, key + "\\TypeLib", nullptr, &named) != ERROR_SUCCESS) continue;
    auto parsed = ParseGuid(named);
    if (!parsed || *parsed != library.libid) continue;
    LONG e = DeleteRegistryTree(HKEY_CLASSES_ROOT, key);
    // Keeps the first error while the loop goes on to the remaining interfaces.
    if (err == ERROR_SUCCESS) err = e;
  }
  return err == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

}  // namespace tellmar::com
