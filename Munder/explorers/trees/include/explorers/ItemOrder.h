// How project trees order their items and which picture each kind shows.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "explorers/ItemTree.h"

namespace tellmar {

/// Pictures of the project trees' image list, by kind.
enum ItemImage : int {
  kImageFolder = 0,
  kImagePage = 2,
  kImageImage = 3,
  kImageProjectRoot = 5,
  kImageAllDevices = 6,
  kImageDeviceNode = 7,
  kImageLinkedPage = 8,
  kImageLinkedImage = 9,
  kImageLinkedFolder = 10,
  kImageOtherFile = 11,
  kImageLinkedOtherFile = 12,
};

/// The picture of an entry of Type `type`.
int ImageForType(DWORD type);

/// Negative when an item of (typeA, nameA) comes before (typeB, nameB):
/// the larger Type & 0xF0F first (the all-devices node, device nodes,
/// folders, files), then the names without regard to case, ascending.
int CompareItemKeys(DWORD typeA, const std::string& nameA, DWORD typeB, const std::string& nameB);

/// Sorts `parent`'s children by CompareItemKeys; items without a project
/// item keep their places relative to each other, last.
void SortProjectChildren(IItemTree& tree, TreeItem parent);

}  // namespace tellmar
