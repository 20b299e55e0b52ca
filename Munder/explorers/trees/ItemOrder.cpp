// How project trees order their items and which picture each kind shows.
#include "explorers/ItemOrder.h"

#include <strings.h>

#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"

namespace tellmar {

// Turns an item's type bits into a picture and a place among its siblings. The picture tests run
// in a fixed order, so the first matching bit wins. Sorting puts kind before name.
int ImageForType(DWORD type) {
  const bool linked = (type & kTypeLinked) != 0;
  if (type & kTypeAllDevices) return kImageAllDevices;
  if (type & kTypeDeviceNode) return kImageDeviceNode;
  if (type & kTypeContainer) return linked ? kImageLinkedFolder : kImageFolder;
  if (type & kTypeConvertedImage) return linked ? kImageLinkedImage : kImageImage;
  if (type & kTypePage) return linked ? kImageLinkedPage : kImagePage;
  return linked ? kImageLinkedOtherFile : kImageOtherFile;
}

int CompareItemKeys(DWORD typeA, const std::string& nameA, DWORD typeB, const std::string& nameB) {
  // Bits outside 0xF0F do not count, and the larger key comes first: 0x100 stands before 0x001
  // whatever their names.
  const DWORD keyA = typeA & 0xF0F;
  const DWORD keyB = typeB & 0xF0F;
  if (keyA != keyB) return keyA > keyB ? -1 : 1;
  return strcasecmp(nameA.c_str(), nameB.c_str());
}

void SortProjectChildren(IItemTree& tree, TreeItem parent) {
  tree.SortChildren(parent, [&](TreeItem a, TreeItem b) {
    const CProjectItem* x = tree.GetItemData(a);
    const CProjectItem* y = tree.GetItemData(b);
    // Items without data go last; two of them give false both ways, as a strict ordering needs.
    if (x == nullptr || y == nullptr) return x != nullptr;
    return CompareItemKeys(x->GetType(), x->GetName(), y->GetType(), y->GetName()) < 0;
  });
}

}  // namespace tellmar
