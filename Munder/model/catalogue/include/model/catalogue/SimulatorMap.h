// The simulator catalogue: the phone simulators of each platform family, read from the machine registry.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/catalogue/CatalogNode.h"
#include "registry/Registry.h"

class CPlatformMap;

/// One simulator: the control that previews pages as a phone shows them.
class CSimulatorInfo : public CCatalogNode {
 public:
  /// Reads DisplayName, ObjectName, ParameterFile, PlatformID and
  /// Manufacturer; TRUE when the four required ones (all but Manufacturer)
  /// were read. The parameter file comes back native, under the install
  /// folder when relative.
  BOOL Read(HKEY key);

  std::string GetDisplayName() const override { return displayName_; }
  std::string GetId() const override { return platformId_; }
  const std::string& GetPlatformId() const { return platformId_; }
  const std::string& GetManufacturer() const { return manufacturer_; }
  /// The simulator's skin description file.
  const std::string& GetParameterFile() const { return parameterFile_; }
  /// The name the simulator control is created by (its ProgID).
  const std::string& GetObjectName() const { return objectName_; }

 private:
  std::string displayName_;
  std::string platformId_;
  std::string manufacturer_;
  std::string parameterFile_;
  std::string objectName_;
};

/// The simulators of one platform family, in the order the registry lists
/// them (depth first); its children for the device-node wizard.
class CSimulatorList : public CCatalogNode {
 public:
  CSimulatorList(std::string familyId, std::string displayName)
      : id_(std::move(familyId)), displayName_(std::move(displayName)) {}

  /// Appends every simulator below `key`, at any depth; subkeys without the
  /// required values are passed over (their own subkeys still read).
  void Fill(HKEY key);

  const std::vector<std::unique_ptr<CSimulatorInfo>>& GetSimulators() const { return simulators_; }

  // CCatalogNode
  CatalogPosition GetFirstChildPosition() const override { return simulators_.empty() ? 0 : 1; }
  void GetNextChild(CatalogPosition& position, std::string* key, const CCatalogNode** child) const override;
  int GetChildCount() const override { return static_cast<int>(simulators_.size()); }
  /// "Specific <family display name> Device".
  std::string GetDisplayName() const override { return displayName_; }
  /// The family's platform id.
  std::string GetId() const override { return id_; }
  BOOL HasSpecificDevices() const override { return TRUE; }

 private:
  std::string id_;
  std::string displayName_;
  std::vector<std::unique_ptr<CSimulatorInfo>> simulators_;
};

/// The simulator lists by family platform id. Read once at start-up, then
/// only read.
class CSimulatorMap {
 public:
  /// For each top-level platform, reads the simulators below the subkey of
  /// `key` (the catalogue's "Simulators" key) named by its platform id. TRUE
  /// when at least one family has a list.
  BOOL Load(HKEY key, const CPlatformMap& platforms);

  /// The list of exactly this id or, with `fallBack`, of its nearest parent
  /// id (the id cut before its last '|', and so on); null for an empty id or
  /// when nothing is found.
  const CSimulatorList* Find(const std::string& platformId, BOOL fallBack) const;

  /// Each list with its family's id, in id order.
  auto begin() const { return lists_.cbegin(); }
  auto end() const { return lists_.cend(); }
  int Count() const { return static_cast<int>(lists_.size()); }

 private:
  std::map<std::string, std::unique_ptr<CSimulatorList>> lists_;
};
