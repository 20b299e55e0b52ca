// Project items as publishing sees them.
#include "model/publishing/ProjectPublishItems.h"

#include "model/project/LinkedEntries.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

// Lets publishing work on project items through wrappers that hold no publishing state of their
// own: destination, action, message and result are read from and written to the wrapped item. For
// makes and caches one wrapper per item, linked to the wrapper of the device node that owns it.
// The regeneration calls go the other way, from a wrapper back to its item, and pass that to the
// linked-entry functions.
DWORD CProjectPublishItem::GetType() const { return item_.GetType(); }
std::string CProjectPublishItem::GetName() const { return item_.GetName(); }
const std::string& CProjectPublishItem::GetFullPath() const { return item_.GetFullPath(); }
std::string CProjectPublishItem::GetAbsoluteLinkedPath() const { return item_.GetAbsoluteLinkedPath(); }
std::string CProjectPublishItem::GetPlatformID() const { return item_.GetPlatformID(); }

IPublishItem* CProjectPublishItem::GetOwner() {
  // A device node is its own owner.
  return item_.GetOwner() == &item_ ? this : owner_;
}

// Only a device node has a publishing record, so the cast decides; other items give nullptr.
CPublishingInfo* CProjectPublishItem::GetPublishingInfo() {
  auto* node = dynamic_cast<CDeviceNodeItem*>(&item_);
  return node ? &node->GetPublishingInfo() : nullptr;
}

const std::string& CProjectPublishItem::GetPublishDestination() const { return item_.GetPublishDestination(); }
void CProjectPublishItem::SetPublishDestination(const std::string& destination) {
  item_.SetPublishDestination(destination);
}
int CProjectPublishItem::GetPublishAction() const { return item_.GetPublishAction(); }
void CProjectPublishItem::SetPublishAction(int action) { item_.SetPublishAction(action); }
const std::string& CProjectPublishItem::GetPublishMessage() const { return item_.GetPublishMessage(); }
void CProjectPublishItem::SetPublishMessage(const std::string& message) { item_.SetPublishMessage(message); }
int CProjectPublishItem::GetPublishResult() const { return item_.GetPublishResult(); }
void CProjectPublishItem::SetPublishResult(int result) { item_.SetPublishResult(result); }

// The same item gives the same wrapper on each call, and entries_ keeps ownership of it.
IPublishItem* CProjectPublishItems::For(CProjectItem& item) {
  auto found = entries_.find(&item);
  if (found != entries_.end()) return found->second.get();
  CDeviceNodeItem* node = item.GetOwner();
  // A device node owns itself, so without the `node != &item` test this recursion would not end.
  // For a page under node N, For(N) runs first and wraps N with a null owner; GetOwner then
  // answers for N with its own wrapper.
  IPublishItem* owner = (node && node != &item) ? For(*node) : nullptr;
  auto& entry = entries_[&item];
  entry = std::make_unique<CProjectPublishItem>(item, owner);
  return entry.get();
}

namespace {

// Gives nullptr for an entry of another IPublishItem class, which the callers below turn into
// E_INVALIDARG.
CProjectItem* ItemOf(IPublishItem& entry) {
  auto* projectEntry = dynamic_cast<CProjectPublishItem*>(&entry);
  return projectEntry ? &projectEntry->Item() : nullptr;
}

}  // namespace

int CProjectItemRegeneration::GeneratePublishedPageMarkup(IPublishItem& entry, std::string& text) {
  CProjectItem* item = ItemOf(entry);
  // The leading :: selects the free function; without it the name would find this method.
  return item ? static_cast<int>(::GeneratePublishedPageMarkup(*item, text)) : static_cast<int>(E_INVALIDARG);
}

HRESULT CProjectItemRegeneration::ConvertImageItem(IPublishItem& entry) {
  CProjectItem* item = ItemOf(entry);
  return item ? ::ConvertImageItem(*item) : E_INVALIDARG;
}

HRESULT CProjectItemRegeneration::CopyLinkedFile(IPublishItem& entry) {
  CProjectItem* item = ItemOf(entry);
  return item ? ::CopyLinkedFile(*item) : E_INVALIDARG;
}
