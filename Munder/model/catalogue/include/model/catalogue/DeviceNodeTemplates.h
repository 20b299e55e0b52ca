// The device-node templates: built-in ones from the platform catalogue and the user's own in the registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "registry/ScopedKey.h"

class CPlatformMap;

/// One template for new device nodes.
class CSpecificDeviceInfo {
 public:
  /// Sets every field; the registry key name becomes the display name.
  void Set(const std::string& displayName, const std::string& specificName, const std::string& platformId,
           const std::string& specificDevice, bool allDevices, bool builtIn);
  /// Changes the display name, platform id and specific device; the key
  /// name stays.
  void Change(const std::string& displayName, const std::string& platformId, const std::string& specificDevice);

  /// The display name of the top-level platform of the id's first segment;
  /// empty when there is none.
  std::string GetFamilyDisplayName(const CPlatformMap& platforms) const;
  /// The specific name of the platform of this id, or its display name when
  /// that is empty; empty when no platform has the id.
  std::string GetPlatformDisplayName(const CPlatformMap& platforms) const;

  const std::string& GetDisplayName() const { return displayName_; }
  const std::string& GetSpecificName() const { return specificName_; }
  const std::string& GetPlatformId() const { return platformId_; }
  const std::string& GetSpecificDevice() const { return specificDevice_; }
  /// The name of the template's key below "Device Node Templates".
  const std::string& GetKeyName() const { return keyName_; }
  /// A device node made from this template is the all-devices node.
  bool IsAllDevices() const { return allDevices_; }
  /// Made from the platform catalogue rather than read from the registry.
  bool IsBuiltIn() const { return builtIn_; }

 private:
  friend class CSpecificDeviceList;

  std::string displayName_;
  std::string specificName_;
  std::string platformId_;
  std::string specificDevice_;
  std::string keyName_;
  bool allDevices_ = false;
  bool builtIn_ = false;
};

/// The device-node templates, in order: the built-in ones, then those of the
/// "Device Node Templates" section. Add, Update and Remove write through to
/// the registry at once. Used on the user-interface thread.
class CSpecificDeviceList {
 public:
  /// Makes the built-in templates ("~alldevices:1.0" when it is shown in the
  /// device-node list; of every other family, each direct child shown there),
  /// then reads the section's templates (one level; DisplayName, SpecificName
  /// and PlatformID required, SpecificDevice optional). Takes the section's
  /// key (open for reading and writing; may be null: nothing is read and
  /// changes fail). FALSE when no built-in template could be made.
  BOOL Load(const CPlatformMap& platforms, HKEY templatesKey);

  /// Writes the template to the registry and appends it (the list owns it).
  /// Its key name is made its own first: when another template or a key of
  /// the section has that name (case ignored), " (2)", " (3)", ... is added.
  /// FALSE, without appending it, when there is none or the write fails.
  BOOL Add(std::unique_ptr<CSpecificDeviceInfo> info);
  /// Writes a changed template to the registry; FALSE when there is none or
  /// the write fails.
  BOOL Update(const CSpecificDeviceInfo* info);
  /// Deletes a template of the list and its registry key; FALSE when it is
  /// not in the list.
  BOOL Remove(const CSpecificDeviceInfo* info);

  const std::vector<std::unique_ptr<CSpecificDeviceInfo>>& GetTemplates() const { return templates_; }
  auto begin() const { return templates_.cbegin(); }
  auto end() const { return templates_.cend(); }

 private:
  BOOL Write(const CSpecificDeviceInfo& info);
  std::string FreeKeyName(const std::string& wanted) const;
  void Append(const std::string& displayName, const std::string& specificName, const std::string& platformId,
              bool allDevices);

  std::vector<std::unique_ptr<CSpecificDeviceInfo>> templates_;
  ScopedKey templatesKey_;
};
