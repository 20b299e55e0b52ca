// The folder kinds of project items: folders and device nodes with their platform and publishing settings.
#pragma once

#include <string>

#include "model/project/ProjectItem.h"
#include "model/project/PublishingInfo.h"

/// A folder entry (Type 0x12 and the bits its kind adds): a container with
/// a Folder element of its own and a folder on disk.
class CProjectFolderItem : public CProjectItem {
 public:
  explicit CProjectFolderItem(CProjectDocument& project, DWORD extraType = 0);

  BOOL IsOpen() const override { return FALSE; }
  /// Makes the folder and every missing one above it (inside the project
  /// folder only); TRUE when it then exists as a folder.
  BOOL PrepareOnDisk(const std::string& fullPath) override;
  /// Removes the Entry and the Folder element; with `deleteFromDisk`, the
  /// folder too. Entries below it stay in the project file.
  BOOL Remove(BOOL deleteFromDisk, BOOL showProgress) override;
};

/// A folder with the bit 0x1000 carried along; otherwise a folder.
class CProjectFlaggedFolderItem : public CProjectFolderItem {
 public:
  explicit CProjectFlaggedFolderItem(CProjectDocument& project) : CProjectFolderItem(project, kTypeKept) {}
};

/// A device node (bit 0x100): a folder for one platform, with its own
/// publishing settings and default simulator. It is its own owning node.
class CDeviceNodeItem : public CProjectFolderItem {
 public:
  explicit CDeviceNodeItem(CProjectDocument& project, DWORD extraType = 0);

  std::string GetPlatformID() const override { return platformId_; }
  /// A device node owns itself: the owner passed is ignored.
  void SetOwner(CDeviceNodeItem*) override {}
  CDeviceNodeItem* GetOwner() const override { return const_cast<CDeviceNodeItem*>(this); }
  /// The entry's fields, then DeviceInfo/DefaultSimulator,
  /// DeviceInfo/PlatformID and the PublishInfo (each keeping the current
  /// value when missing).
  BOOL Load(const std::string& parentPath) override;

  /// Sets the platform id, then writes DeviceInfo/PlatformID; TRUE when that
  /// write succeeded.
  BOOL SetPlatformID(const std::string& platformId);
  /// Copies `info`, then writes it as the entry's PublishInfo; the write's result.
  BOOL SetPublishingInfo(const CPublishingInfo& info);
  CPublishingInfo& GetPublishingInfo() { return publishingInfo_; }
  const std::string& GetDefaultSimulator() const { return defaultSimulator_; }

 private:
  CPublishingInfo publishingInfo_;
  std::string platformId_;
  std::string defaultSimulator_;
};

/// The all-devices node (bit 0x200): pages in the common form, not published.
class CUnpublishedDeviceNodeItem : public CDeviceNodeItem {
 public:
  explicit CUnpublishedDeviceNodeItem(CProjectDocument& project) : CDeviceNodeItem(project, kTypeAllDevices) {}
};
