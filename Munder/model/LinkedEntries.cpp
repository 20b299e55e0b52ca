/*
 * Converts and inspects images through the application's converter component, and copies a linked
 * file to its item's own path. The converter is driven by a sequence of calls that build on each
 * other, so both image functions hold one lock from the first call to the last. CopyLinkedFile
 * does not use the converter or the lock.
 */
#include "model/LinkedEntries.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "com/Bstr.h"
#include "model/FileHelpers.h"
#include "model/ProjectItem.h"
#include "model/ShellServices.h"
#include "vexlo/Vexlo.h"

using tellmar::com::Bstr;

namespace {

// The component keeps the file, image and depth of the last call: one
// sequence at a time, whichever thread runs it.
std::mutex& ConverterLock() {
  static std::mutex lock;
  return lock;
}

IVexlo* Converter() {
  IApplication* app = GetTellmarApp();
  return app != nullptr ? app->GetImageConverter() : nullptr;
}

}  // namespace

// The steps must keep this order: the source is read before the file name is switched to the
// destination for writing. The first failure skips the rest and is returned. An empty `depth`
// leaves the depth unset.
HRESULT ConvertImageFile(const std::string& source, const std::string& destination, const std::string& depth) {
  std::lock_guard<std::mutex> hold(ConverterLock());
  IVexlo* converter = Converter();
  if (converter == nullptr) return E_FAIL;
  HRESULT hr = converter->SetImageFile(Bstr(source).Get());
  if (SUCCEEDED(hr)) hr = converter->ReadImage();
  if (SUCCEEDED(hr)) hr = converter->SetImageFile(Bstr(destination).Get());
  if (SUCCEEDED(hr) && !depth.empty()) {
    hr = converter->SetImageDepth(static_cast<LONG>(std::strtol(depth.c_str(), nullptr, 10)));
  }
  if (SUCCEEDED(hr)) hr = converter->WriteImage();
  return hr;
}

// Returns 0 for any failure, including a missing converter.
LONG QueryImageFileInfo(const std::string& path) {
  std::lock_guard<std::mutex> hold(ConverterLock());
  IVexlo* converter = Converter();
  if (converter == nullptr) return 0;
  LONG colours = 0;
  HRESULT hr = converter->SetImageFile(Bstr(path).Get());
  if (SUCCEEDED(hr)) hr = converter->ReadImage();
  if (SUCCEEDED(hr)) hr = converter->GetImageDepth(&colours);
  return SUCCEEDED(hr) ? colours : 0;
}

HRESULT CopyLinkedFile(CProjectItem& item) {
  const std::string source = item.GetAbsoluteLinkedPath();
  // Both ends must lie inside the project, so a link cannot pull in or overwrite files elsewhere.
  if (!item.IsInsideProject(source) || !item.IsInsideProject(item.GetFullPath())) return E_ACCESSDENIED;
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) return LINKED_E_SOURCENOTFOUND;
  return HResultFromErrno(static_cast<int>(CopyFileWhole(source, item.GetFullPath(), false)));
}
