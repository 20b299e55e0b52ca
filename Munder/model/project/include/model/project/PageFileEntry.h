// A page file opened on its own, outside any project: its path, its platform, its node.
#pragma once

#include <string>

#include "model/project/PageEntry.h"

/// A page file of a device node of one platform, or of the all-devices node
/// (in the common form), that no project lists: nothing about it is linked,
/// so generating and converting report E_NOTIMPL.
class CPageFileEntry : public IPageEntry {
 public:
  CPageFileEntry(std::string path, std::string platformId, bool commonForm = false);

  CProjectItem* GetItem() override { return nullptr; }
  DWORD GetType() override;
  std::string GetPlatformID() override { return platformId_; }
  BOOL IsInUnpublishedDeviceNode() override { return commonForm_ ? TRUE : FALSE; }
  std::string GetFullPath() override { return path_; }
  /// The file's name.
  std::string GetProjectRelativePath() override;
  std::string GetParentPathWithSlash() override;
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
