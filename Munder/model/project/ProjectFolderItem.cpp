// The folder kinds of project items: folders and device nodes with their platform and publishing settings.
#include "model/project/ProjectFolderItem.h"

#include <cerrno>

#include "model/project/ProjectDocument.h"
#include "model/support/FileHelpers.h"

// Folder items make and remove their directories under the project folder; device nodes add
// platform, simulator and publishing settings read from the entry's element. Create in the base
// class calls PrepareOnDisk before it adds the entry, so a refused directory leaves the project
// file alone. Changes to a device node go into its own fields and are passed to project_ together
// with element_.
CProjectFolderItem::CProjectFolderItem(CProjectDocument& project, DWORD extraType)
    : CProjectItem(project, kTypeFolderEntry | extraType) {}

BOOL CProjectFolderItem::PrepareOnDisk(const std::string& fullPath) {
  if (!IsInsideProject(fullPath)) {
    errno = EACCES;
    return FALSE;
  }
  return CreateDirectoryPath(fullPath);
}

BOOL CProjectFolderItem::Remove(BOOL deleteFromDisk, BOOL showProgress) {
  // The entry and the folder record share one id, and both must go before the disk is touched; if
  // either call fails, the directory stays.
  if (project_.RemoveEntry(entryId_) != S_OK) return FALSE;
  if (project_.RemoveFolder(entryId_) != S_OK) return FALSE;
  // A folder outside the project folder only leaves the project.
  return deleteFromDisk && !IsOutsideProject() ? DeleteFromDisk(fullPath_, showProgress) : TRUE;
}

CDeviceNodeItem::CDeviceNodeItem(CProjectDocument& project, DWORD extraType)
    : CProjectFolderItem(project, kTypeDeviceNode | extraType) {
  // A device node is its own owner, so questions asked through owner_, such as
  // IsInUnpublishedDeviceNode, are answered from the node itself.
  owner_ = this;
}

BOOL CDeviceNodeItem::Load(const std::string& parentPath) {
  CProjectFolderItem::Load(parentPath);
  if (!element_) return TRUE;
  defaultSimulator_ = project_.GetChildString(element_, "DeviceInfo", "DefaultSimulator", defaultSimulator_);
  platformId_ = project_.GetChildString(element_, "DeviceInfo", "PlatformID", platformId_);
  publishingInfo_.Load(project_, element_);
  return TRUE;
}

BOOL CDeviceNodeItem::SetPlatformID(const std::string& platformId) {
  platformId_ = platformId;
  return project_.SetDevicePlatform(element_, platformId) == S_OK ? TRUE : FALSE;
}

BOOL CDeviceNodeItem::SetPublishingInfo(const CPublishingInfo& info) {
  publishingInfo_ = info;
  return project_.SetDevicePublishingInfo(publishingInfo_, element_);
}
