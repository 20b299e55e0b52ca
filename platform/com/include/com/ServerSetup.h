// Making sure the in-process servers of the install folder are the ones registered, on any machine and for any user.
#pragma once

#include <string>

#include "com/Guid.h"

namespace tellmar::com {

/// The server file HKEY_CLASSES_ROOT names for `clsid` (its InprocServer32);
/// empty when the class is not registered.
std::string RegisteredServerFile(REFCLSID clsid);

/// Registers the server file `path` (absolute) by running the registration
/// tool `regsvr` (tellmar-regsvr) on it, so the server is loaded in a
/// process of its own: S_OK when the tool succeeded, CO_E_DLLNOTFOUND when
/// there is no such file, SELFREG_E_CLASS when the tool failed or could not run.
HRESULT RegisterServerFile(const std::string& path, const std::string& regsvr);

/// Registers `path` when `clsid` is missing or names another file. S_FALSE
/// when the class already names `path`; otherwise RegisterServerFile's
/// result, checked: E_FAIL when the server did not register `clsid` for
/// `path` after all.
HRESULT EnsureClassServer(REFCLSID clsid, const std::string& path, const std::string& regsvr);

/// Registers every in-process server of `folder` (its files "*.so" whose
/// names do not begin with "lib") that no registered class names yet. The
/// first failure, else S_OK (S_FALSE when none needed registering).
HRESULT RegisterUnknownServers(const std::string& folder, const std::string& regsvr);

}  // namespace tellmar::com
