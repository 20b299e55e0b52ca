// A project item as the entry of a page document.
#pragma once

#include "model/project/PageEntry.h"

class CProjectItem;

/// The page document's view of a project item: its fields, its open-document
/// link, and the regeneration of linked entries (model/project/LinkedEntries.h).
class CProjectItemPageEntry : public IPageEntry {
 public:
  /// `item` must outlive this object.
  explicit CProjectItemPageEntry(CProjectItem& item) : item_(item) {}

  CProjectItem* GetItem() override { return &item_; }
  DWORD GetType() override;
  std::string GetPlatformID() override;
  BOOL IsInUnpublishedDeviceNode() override;
  std::string GetFullPath() override;
  std::string GetProjectRelativePath() override;
  std::string GetParentPathWithSlash() override;
  std::string GetAbsoluteLinkedPath() override;
  /// Sets the item's document pointer and its open flag.
  void SetOpenDocument(CMunderDoc* document) override;
  HRESULT GenerateLinkedPageMarkup(std::string& text) override;
  HRESULT ConvertImage() override;
  HRESULT CopyLinkedFile() override;

 private:
  CProjectItem& item_;
};
