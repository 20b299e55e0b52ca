// The platform catalogue: the tree of platforms read from the machine registry, looked up by platform id.
#pragma once

#include <string>

#include "model/catalogue/PlatformInfo.h"

/// The root of the platform tree: the top-level platforms (the families),
/// each holding its more specific platforms. Read once at start-up, then only
/// read, from any thread.
class CPlatformMap : public CCatalogNode {
 public:
  /// Reads the platforms below `key` (the catalogue's "Platforms" key), level
  /// by level. TRUE when at least one top-level platform was read.
  BOOL Load(HKEY key);

  /// The platform of exactly this id, found family first and then one
  /// segment more at each level ("wap:1.1", then "wap:1.1|openwave:3.1"
  /// among its children); null when any level lacks it.
  const CPlatformInfo* Find(const std::string& platformId) const;
  /// The top-level platform of the id's first segment, or null.
  const CPlatformInfo* FindFamily(const std::string& platformId) const;

  const CPlatformInfoMap& GetPlatforms() const { return platforms_; }

  // CCatalogNode
  CatalogPosition GetFirstChildPosition() const override { return platforms_.First(); }
  void GetNextChild(CatalogPosition& position, std::string* key, const CCatalogNode** child) const override {
    platforms_.Next(position, key, child);
  }
  int GetChildCount() const override { return platforms_.Count(); }
  std::string GetDisplayName() const override { return {}; }
  std::string GetId() const override { return {}; }

 private:
  CPlatformInfoMap platforms_;
};
