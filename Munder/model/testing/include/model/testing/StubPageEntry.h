// A page entry of a project for tests and benchmarks: a file, its platform and its node, nothing linked.
#pragma once

#include <string>
#include <utility>

#include "model/project/PageEntry.h"
#include "model/project/ProjectEntryTypes.h"

/// A page file of a device node (or of the all-devices node, whose pages are
/// in the common form). It is no linked entry: generating and converting
/// report E_NOTIMPL.
class StubPageEntry : public IPageEntry {
 public:
  StubPageEntry(std::string path, std::string platformId, bool commonForm = false)
      : path_(std::move(path)), platformId_(std::move(platformId)), commonForm_(commonForm) {}

  CProjectItem* GetItem() override { return nullptr; }
  DWORD GetType() override { return kTypePageEntry; }
  std::string GetPlatformID() override { return platformId_; }
  BOOL IsInUnpublishedDeviceNode() override { return commonForm_ ? TRUE : FALSE; }
  std::string GetFullPath() override { return path_; }
  std::string GetProjectRelativePath() override { return path_.substr(path_.rfind('/') + 1); }
  std::string GetParentPathWithSlash() override { return path_.substr(0, path_.rfind('/') + 1); }
  std::string GetAbsoluteLinkedPath() override { return {}; }
  void SetOpenDocument(CMunderDoc*) override {}
  HRESULT GenerateLinkedPageMarkup(std::string&) override { return E_NOTIMPL; }
  HRESULT ConvertImage() override { return E_NOTIMPL; }
  HRESULT CopyLinkedFile() override { return E_NOTIMPL; }

 private:
  std::string path_;
  std::string platformId_;
  bool commonForm_;
};
