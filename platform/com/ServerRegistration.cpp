// Writing and removing a server's classes under HKEY_CLASSES_ROOT.
#include <string>
#include <string_view>

#include "RegistryText.h"
#include "com/InprocServer.h"

namespace tellmar::com {
namespace {

// Registers a class by writing its CLSID key and then the ProgID keys that point back to it, and
// unregisters by undoing both. The error code is threaded through the writing steps, so the first
// failure skips the rest; registration then calls unregistration to clear what was written.
// Because the old class key is deleted first, a failed re-registration does not bring the earlier
// entry back. A ProgID key is deleted only after its stored class id has been compared with ours.
std::string ClassKey(const CLSID& clsid) { return "CLSID\\" + FormatGuid(clsid); }

// Replaces each %MODULE% in the value with the module path. The search resumes after the marker in
// the input, so a marker inside the path itself is not expanded again. With the path "/a.so",
// "%MODULE%,1" becomes "/a.so,1".
std::string WithModule(std::string_view value, const std::string& modulePath) {
  constexpr std::string_view kModule = "%MODULE%";
  std::string out;
  for (std::size_t at = 0;;) {
    std::size_t hit = value.find(kModule, at);
    // At the last piece hit is npos, and substr cuts the oversized count down to what remains.
    out.append(value.substr(at, hit - at));
    if (hit == std::string_view::npos) return out;
    out += modulePath;
    at = hit + kModule.size();
  }
}

// Unlike the class key, an existing ProgID key is not deleted first: its description and class id
// are overwritten and its other contents stay.
LONG WriteProgId(const char* progId, const ServerClass& cls, const std::string& clsidText) {
  LONG err = WriteRegistryString(HKEY_CLASSES_ROOT, progId, nullptr, cls.description);
  if (err == ERROR_SUCCESS) {
    err = WriteRegistryString(HKEY_CLASSES_ROOT, std::string(progId) + "\\CLSID", nullptr, clsidText.c_str());
  }
  return err;
}

LONG WriteClass(const ServerClass& cls, const std::string& modulePath) {
  const std::string key = ClassKey(cls.clsid);
  const std::string clsidText = FormatGuid(cls.clsid);
  // ForceRemove: the class key is written afresh.
  LONG err = DeleteRegistryTree(HKEY_CLASSES_ROOT, key);
  if (err == ERROR_SUCCESS) err = WriteRegistryString(HKEY_CLASSES_ROOT, key, nullptr, cls.description);
  const std::string server = key + "\\InprocServer32";
  if (err == ERROR_SUCCESS) err = WriteRegistryString(HKEY_CLASSES_ROOT, server, nullptr, modulePath.c_str());
  if (err == ERROR_SUCCESS && cls.threadingModel) {
    err = WriteRegistryString(HKEY_CLASSES_ROOT, server, "ThreadingModel", cls.threadingModel);
  }
  if (err == ERROR_SUCCESS && cls.progId) {
    err = WriteRegistryString(HKEY_CLASSES_ROOT, key + "\\ProgID", nullptr, cls.progId);
  }
  if (err == ERROR_SUCCESS && cls.versionIndependentProgId) {
    err = WriteRegistryString(HKEY_CLASSES_ROOT, key + "\\VersionIndependentProgID", nullptr,
                              cls.versionIndependentProgId);
  }
  for (const ServerKey& extra : cls.extraKeys) {
    if (err != ERROR_SUCCESS) break;
    // A path is required, since it is appended to the class key; without one the value would not
    // land in a subkey of its own.
    if (!extra.path || !*extra.path) return ERROR_INVALID_PARAMETER;
    std::string value = extra.value ? WithModule(extra.value, modulePath) : std::string();
    // A null value creates the bare key, while an empty string is written as its default value.
    err =
        WriteRegistryString(HKEY_CLASSES_ROOT, key + "\\" + extra.path, nullptr, extra.value ? value.c_str() : nullptr);
  }
  if (err == ERROR_SUCCESS && cls.progId) err = WriteProgId(cls.progId, cls, clsidText);
  if (err == ERROR_SUCCESS && cls.versionIndependentProgId) {
    err = WriteProgId(cls.versionIndependentProgId, cls, clsidText);
    // CurVer leads from the version-independent name to the versioned one, so it needs both names
    // as well as the flag.
    if (err == ERROR_SUCCESS && cls.curVer && cls.progId) {
      err = WriteRegistryString(HKEY_CLASSES_ROOT, std::string(cls.versionIndependentProgId) + "\\CurVer", nullptr,
                                cls.progId);
    }
  }
  return err;
}

// Removes a ProgID key, but only while it still names this class.
LONG RemoveProgId(const char* progId, const CLSID& clsid) {
  std::string named;
  LONG err = ReadRegistryString(HKEY_CLASSES_ROOT, std::string(progId) + "\\CLSID", nullptr, &named);
  // Without a class id of ours below it, the key is someone else's (or nobody's).
  if (err == ERROR_FILE_NOT_FOUND || err == ERROR_BADKEY) return ERROR_SUCCESS;
  if (err != ERROR_SUCCESS) return err;
  auto parsed = ParseGuid(named);
  // The ids are compared after parsing, so a different spelling of the same id still counts as
  // ours.
  if (!parsed || *parsed != clsid) return ERROR_SUCCESS;
  return DeleteRegistryTree(HKEY_CLASSES_ROOT, progId);
}

}  // namespace

HRESULT RegisterServerClass(const ServerClass& cls, const std::string& modulePath) {
  // The path is stored for other processes to load from, so it must be absolute.
  if (!cls.create || modulePath.empty() || modulePath.front() != '/') return E_INVALIDARG;
  if ((cls.progId && !ValidProgId(cls.progId)) ||
      (cls.versionIndependentProgId && !ValidProgId(cls.versionIndependentProgId))) {
    return E_INVALIDARG;
  }
  if (WriteClass(cls, modulePath) != ERROR_SUCCESS) {
    (void)UnregisterServerClass(cls);  // leave no half-written class behind
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

// Carries on after a failure so that as much as possible is removed, and reports failure if one of
// the steps failed. Names that are not valid ProgIDs are skipped, which keeps them out of a tree
// deletion.
HRESULT UnregisterServerClass(const ServerClass& cls) {
  LONG err = DeleteRegistryTree(HKEY_CLASSES_ROOT, ClassKey(cls.clsid));
  if (cls.progId && ValidProgId(cls.progId)) {
    LONG e = RemoveProgId(cls.progId, cls.clsid);
    if (err == ERROR_SUCCESS) err = e;
  }
  if (cls.versionIndependentProgId && ValidProgId(cls.versionIndependentProgId)) {
    LONG e = RemoveProgId(cls.versionIndependentProgId, cls.clsid);
    if (err == ERROR_SUCCESS) err = e;
  }
  return err == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

}  // namespace tellmar::com
