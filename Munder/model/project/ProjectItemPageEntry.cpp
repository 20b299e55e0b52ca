// A project item as the entry of a page document.
#include "model/project/ProjectItemPageEntry.h"

#include "model/project/LinkedEntries.h"
#include "model/project/ProjectItem.h"

// Lets a page document work with a project item through the entry interface by passing each call
// on to item_. No state is kept here, so an answer reflects the item as it is at the time of the
// call. Work on linked files goes to free functions that take the item.
DWORD CProjectItemPageEntry::GetType() { return item_.GetType(); }

std::string CProjectItemPageEntry::GetPlatformID() { return item_.GetPlatformID(); }

BOOL CProjectItemPageEntry::IsInUnpublishedDeviceNode() { return item_.IsInUnpublishedDeviceNode(); }

std::string CProjectItemPageEntry::GetFullPath() { return item_.GetFullPath(); }

std::string CProjectItemPageEntry::GetProjectRelativePath() { return item_.GetProjectRelativePath(); }

std::string CProjectItemPageEntry::GetParentPathWithSlash() { return item_.GetParentPathWithSlash(); }

std::string CProjectItemPageEntry::GetAbsoluteLinkedPath() { return item_.GetAbsoluteLinkedPath(); }

void CProjectItemPageEntry::SetOpenDocument(CMunderDoc* document) {
  item_.SetOpenDocument(document);
  // The flag follows the pointer, so passing null also marks the item as closed.
  item_.SetOpenFlag(document != nullptr);
}

HRESULT CProjectItemPageEntry::GenerateLinkedPageMarkup(std::string& text) {
  // The leading :: is needed: without it the name would find this member, which hides the free
  // function.
  return ::GenerateLinkedPageMarkup(item_, text);
}

HRESULT CProjectItemPageEntry::ConvertImage() { return ConvertImageItem(item_); }

HRESULT CProjectItemPageEntry::CopyLinkedFile() { return ::CopyLinkedFile(item_); }
